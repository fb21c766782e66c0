# Both calculations in one run: the termination, then two antenna calculations, one that
# fits and one that is outside the range of the design table.
source "$(dirname "$0")/harness.sh"
e2e_begin "$1"
launch_at_start_screen
keys Y
termination_entry_screen ""
wait_screen "the termination screen"
enter 1000
termination_entry_screen 1000 ""
wait_screen "the watt limit prompt"
enter 10
termination_1000_10_screen
wait_screen "the network for 1000 W and 10 W resistors"

keys Y
antenna_screen ""
wait_screen "the antenna entry screen after the termination"
enter 14.2
antenna_screen 14.2 ""
wait_screen "the width prompt"
enter 150
antenna_screen 14.2 150 ""
wait_screen "the length prompt"
enter 400
fitted_results_screen
wait_screen "the results for 14.2 MHz, 150 m by 400 m"

keys Y
antenna_screen ""
wait_screen "the antenna entry screen for a new calculation"
enter 14.2
enter 1000
type_text 1000
antenna_screen 14.2 1000 1000
wait_screen "the second calculation's values"
keys Enter
outside_range_results_screen
wait_screen "the results for 14.2 MHz, 1000 m by 1000 m"

keys N
expect_normal_end
