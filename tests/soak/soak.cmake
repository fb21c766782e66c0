# Long runs of the whole program: a test that the heap stays flat, built with the tests, and a
# benchmark that reports peak resident memory, built with the benches (RHOMBIC_BENCH). Both
# count the heap with their own global operator new.
include(GoogleTest)
set(rhombic_soak_dir ${PROJECT_SOURCE_DIR}/tests/soak)
add_library(rhombic_soak_run STATIC ${rhombic_soak_dir}/soak_run.cpp)
rhombic_target(rhombic_soak_run)
target_link_libraries(rhombic_soak_run PUBLIC rhombic_test_support)

# heap_counter.cpp is compiled into each executable, never taken from a library, so that its
# operator new is the one every allocation uses.
add_executable(rhombic_soak_tests ${rhombic_soak_dir}/soak_test.cpp
               ${rhombic_soak_dir}/heap_counter.cpp)
rhombic_target(rhombic_soak_tests)
target_link_libraries(rhombic_soak_tests PRIVATE rhombic_soak_run GTest::gtest_main)
gtest_discover_tests(rhombic_soak_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

if(NOT RHOMBIC_BENCH)
  return()
endif()
add_executable(rhombic_soak_bench ${rhombic_soak_dir}/soak_bench.cpp
               ${rhombic_soak_dir}/heap_counter.cpp)
rhombic_target(rhombic_soak_bench)
target_link_libraries(rhombic_soak_bench PRIVATE rhombic_soak_run)
# A short pass so it keeps building and running; the full run is in bench/README.md.
add_test(NAME SoakBenchShort COMMAND rhombic_soak_bench 200 20)
set_tests_properties(SoakBenchShort PROPERTIES LABELS bench)
