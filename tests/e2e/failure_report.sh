# A PEP power too large to store ends the run with the failure report, which stays on the
# screen after the program has ended.
source "$(dirname "$0")/harness.sh"
e2e_begin "$1"
launch_at_start_screen
keys y
termination_entry_screen ""
wait_screen "the termination screen"
enter 4E38

report="Error 6  at pgm-ctr: 120"
wait_exit
expect_exit_status 0
# The report and the screen above it are still shown after the end.
termination_entry_screen 4E38
put 10 1 "$report"
expected_cursor=""
wait_screen "the failure report on row 10"
expect_terminal_restored
