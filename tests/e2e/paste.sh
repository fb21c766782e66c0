# The keys of a whole run arriving at once, as a paste does: each is taken in turn by the
# screen that waits for it, and the screens end as they do when the keys are typed.
source "$(dirname "$0")/harness.sh"
e2e_begin "$1"
launch_at_start_screen
paste_text $'Y1000\r10\rY14.2\r150\r400\rY14.2\r1000\r1000\r'
outside_range_results_screen
wait_screen "the second calculation's results after the paste"

paste_text N
expect_normal_end
