# rhombic-calc's outputs read by the programs they are made for: nec2c runs every deck,
# xmllint and headless Chromium take the plan drawings. Label calc-tools: the sanitizer and
# clang runs leave them out, as the tools do the same work there. Skipped (77) where a tool
# is not installed. Both import tool_checks.py from beside them; the import leaves no
# compiled copy in the source tree.
foreach(mhz 3.6 14.2 28.5)
  set(analyse "")
  if(mhz STREQUAL "14.2")
    set(analyse --analyse)   # the terminated model at 20 m over average ground
  endif()
  add_test(NAME CalcNecDecks.At${mhz}MHz
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/nec_decks.py $<TARGET_FILE:rhombic-calc>
                   ${mhz} ${analyse})
  set_tests_properties(CalcNecDecks.At${mhz}MHz PROPERTIES
                       LABELS calc-tools TIMEOUT 600 SKIP_RETURN_CODE 77
                       ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endforeach()
add_test(NAME CalcPlanDrawings
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/plan_render.py $<TARGET_FILE:rhombic-calc>
                 ${CMAKE_CURRENT_BINARY_DIR}/calc_plans)
set_tests_properties(CalcPlanDrawings PROPERTIES
                     LABELS calc-tools TIMEOUT 300 SKIP_RETURN_CODE 77
                     ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

# rhombic-calc model and pattern through nec2c: a CTest entry a case, so that the engine runs
# (about a second and a half each) go side by side.
foreach(case terminated_14 unterminated_14 average_gain_9 average_gain_31 average_gain_55
             low_3_6 band_rows pattern_plot given_rhombus progress_line missing_engine
             signalled stop_signals jobs_1000 long_tmpdir too_large flood
             path_modes)
  add_test(NAME CalcModel.${case}
           COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/calc/model_runs.py
                   $<TARGET_FILE:rhombic-calc> ${case})
  set_tests_properties(CalcModel.${case} PROPERTIES
                       LABELS calc-tools TIMEOUT 300 SKIP_RETURN_CODE 77
                       ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONPATH=${CMAKE_CURRENT_LIST_DIR}")
endforeach()
