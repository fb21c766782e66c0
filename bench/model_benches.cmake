# The model layer's part of a run (reading nec2c's output, the figures, the plots) with
# Google Benchmark; nec2c's own time on the same deck is measured beside it in README.md.
add_executable(rhombic_model_bench ${CMAKE_CURRENT_LIST_DIR}/model_bench.cpp)
rhombic_target(rhombic_model_bench)
target_link_libraries(rhombic_model_bench PRIVATE rhombic_model benchmark::benchmark)
target_compile_definitions(rhombic_model_bench PRIVATE
                           RHOMBIC_MODEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/model/data")
add_test(NAME ModelBenchShort COMMAND rhombic_model_bench --benchmark_min_time=0.01)
set_tests_properties(ModelBenchShort PROPERTIES LABELS bench)

# optimize's wall time against the number of nec2c processes at once (README.md); CTest runs
# the short pass on the quicker site. Skipped (77) where nec2c is not installed.
add_test(NAME OptimizeBenchShort
         COMMAND sh -c "command -v nec2c >/dev/null || exit 77; exec python3 \"$0\" \"$1\" --quick"
                 ${CMAKE_CURRENT_LIST_DIR}/optimize_bench.py $<TARGET_FILE:rhombic-calc>)
set_tests_properties(OptimizeBenchShort PROPERTIES LABELS bench SKIP_RETURN_CODE 77)
