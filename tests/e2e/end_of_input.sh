# The keyboard input ends (MODE: null for /dev/null, pipe for a pipe that closes at a
# prompt): the program ends at once with status 0 and leaves the terminal as it was.
source "$(dirname "$0")/harness.sh"
mode=$2
e2e_begin "$1"
case $mode in
null)
    e2e_launch /dev/null
    ;;
pipe)
    mkfifo "$work/keys"
    e2e_launch "$work/keys"
    exec 3>"$work/keys"
    printf n >&3
    antenna_screen ""
    wait_screen "the antenna entry screen, keys from the pipe"
    exec 3>&-
    ;;
*)
    fail "unknown mode '$mode'"
    ;;
esac
wait_exit
expect_exit_status 0
expect_terminal_restored
