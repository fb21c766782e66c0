# Benchmarks of the core with Google Benchmark (the soak benchmark is in tests/soak). Figures only:
# the CTest entries are one short pass each, so that they keep building and running.
find_package(benchmark REQUIRED)

add_executable(rhombic_core_bench ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp)
rhombic_target(rhombic_core_bench)
target_link_libraries(rhombic_core_bench PRIVATE rhombic_test_support benchmark::benchmark)
add_test(NAME CoreBenchShort COMMAND rhombic_core_bench --benchmark_min_time=0.01)
set_tests_properties(CoreBenchShort PROPERTIES LABELS bench)

# The placement search on real sites.
add_executable(rhombic_site_bench ${CMAKE_CURRENT_LIST_DIR}/site_bench.cpp)
rhombic_target(rhombic_site_bench)
target_link_libraries(rhombic_site_bench PRIVATE rhombic_calc benchmark::benchmark)
add_test(NAME SiteBenchShort COMMAND rhombic_site_bench --benchmark_min_time=0.01)
set_tests_properties(SiteBenchShort PROPERTIES LABELS bench)
