# A termination signal from outside (SIGNAL: TERM or HUP) while the program waits at a
# question: the terminal gets its modes and its cursor back.
source "$(dirname "$0")/harness.sh"
signal=$2
e2e_begin "$1"
launch_at_start_screen
kill -s "$signal" "$program_pid"
wait_exit
expect_terminal_restored
