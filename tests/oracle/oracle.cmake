# The x87 FPU as Extended's oracle, on x86-64 only: RHOMBIC_ORACLE_COUNT cases of each
# operation and conversion against the hardware's long double, on two threads (label oracle).
# A second build takes the 64-bit products and quotients from the portable code instead of
# unsigned __int128, and runs a tenth of the count.
set(RHOMBIC_ORACLE_COUNT 100000000 CACHE STRING "Cases of each check in the x87 oracle run")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  find_package(Threads REQUIRED)
  set(rhombic_oracle_dir ${PROJECT_SOURCE_DIR}/tests/oracle)
  add_executable(rhombic_extended_oracle ${rhombic_oracle_dir}/extended_oracle.cpp)
  rhombic_target(rhombic_extended_oracle)
  target_include_directories(rhombic_extended_oracle PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(rhombic_extended_oracle PRIVATE rhombic_extended Threads::Threads)

  add_executable(rhombic_extended_oracle_portable ${rhombic_oracle_dir}/extended_oracle.cpp
                 ${PROJECT_SOURCE_DIR}/src/extended/extended.cpp)
  rhombic_target(rhombic_extended_oracle_portable)
  target_include_directories(rhombic_extended_oracle_portable PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(rhombic_extended_oracle_portable PRIVATE RHOMBIC_PORTABLE_WIDE)
  target_link_libraries(rhombic_extended_oracle_portable PRIVATE Threads::Threads)

  math(EXPR rhombic_portable_count "${RHOMBIC_ORACLE_COUNT} / 10")
  add_test(NAME ExtendedOracle
           COMMAND rhombic_extended_oracle --count ${RHOMBIC_ORACLE_COUNT} --threads 2)
  add_test(NAME ExtendedOraclePortable
           COMMAND rhombic_extended_oracle_portable --count ${rhombic_portable_count} --threads 2)
  set_tests_properties(ExtendedOracle ExtendedOraclePortable PROPERTIES
                       LABELS oracle TIMEOUT 900 PROCESSORS 2)
endif()
