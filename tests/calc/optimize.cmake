# rhombic-calc optimize through the real nec2c, a case a test (tests/calc/optimize_runs.py
# says what each holds). Label model: each runs some hundred quick nec2c runs, side by side
# with the other tests. Skipped (77) where nec2c is not installed.
foreach(case twenty-metres forty-metres bands rating nothing-rated interrupt reproduce
             turned-site path feet)
  add_test(NAME CalcOptimize.${case}
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/optimize_runs.py $<TARGET_FILE:rhombic-calc>
                   ${case} ${CMAKE_CURRENT_BINARY_DIR}/optimize_${case})
  set_tests_properties(CalcOptimize.${case} PROPERTIES
                       LABELS model TIMEOUT 900 SKIP_RETURN_CODE 77
                       ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endforeach()
