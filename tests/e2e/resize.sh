# A window too small for the screen gets a notice; back at full size the screen, the line
# being typed and the cursor are as they were.
source "$(dirname "$0")/harness.sh"
e2e_begin "$1"
launch_at_start_screen
keys n
enter 14.2
type_text 15
antenna_screen 14.2 15
wait_screen "a width being typed"

tmx resize-window -t e2e -x 60 -y 20
notice_shown() {
    capture
    # the notice may be wrapped to the narrow window: read its rows as one text
    [ ${#shown[@]} -eq 20 ] && [[ "${shown[*]}" =~ 80.*24 ]]
}
wait_until "a notice asking for at least 80x24" notice_shown

tmx resize-window -t e2e -x 80 -y 25
antenna_screen 14.2 15
wait_screen "the same screen back at 80x25"

# The entry goes on where it was.
enter 0
antenna_screen 14.2 150 ""
wait_screen "the length prompt after the resize"
enter 400
fitted_results_screen
wait_screen "the results"
keys n
expect_normal_end
