# The pseudo-terminal bench: the built program beside a minimal raw-mode echo program, driven
# through forkpty; the tests' VT screen (tests/support/vt_replay) rebuilds what each one shows.
# CTest runs its short pass (--quick) so it keeps building and running; the full run is
# `scripts/bench`.
add_executable(rhombic_terminal_floor ${CMAKE_CURRENT_LIST_DIR}/terminal_floor.cpp)
rhombic_target(rhombic_terminal_floor)
add_executable(rhombic_terminal_bench ${CMAKE_CURRENT_LIST_DIR}/terminal_driver.cpp)
rhombic_target(rhombic_terminal_bench)
target_link_libraries(rhombic_terminal_bench PRIVATE rhombic_test_support)
add_test(NAME TerminalBench.Quick
         COMMAND rhombic_terminal_bench --quick --program $<TARGET_FILE:rhombic>
                 --floor $<TARGET_FILE:rhombic_terminal_floor>)
set_tests_properties(TerminalBench.Quick PROPERTIES LABELS bench TIMEOUT 300)
