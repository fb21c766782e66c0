# rhombic-calc path beside GeographicLib's GeodSolve (tests/calc/path_runs.py says what it
# holds). Label calc-tools, with the other checks by outside tools; skipped (77) where
# GeodSolve is not installed.
add_test(NAME CalcPathBesideGeodSolve
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/path_runs.py $<TARGET_FILE:rhombic-calc>)
set_tests_properties(CalcPathBesideGeodSolve PROPERTIES
                     LABELS calc-tools TIMEOUT 120 SKIP_RETURN_CODE 77
                     ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/export")
