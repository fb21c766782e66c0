# The shortest road: no termination, a refused frequency and a refused length, one
# calculation, then the end.
source "$(dirname "$0")/harness.sh"
e2e_begin "$1"
launch_at_start_screen
keys n
antenna_screen ""
wait_screen "the antenna entry screen"

# A frequency of 0 is refused: the screen is drawn anew and asks for it again.
type_text 0
antenna_screen 0
wait_screen "0 typed at the frequency"
keys Enter
antenna_screen ""
wait_screen "the antenna entry screen after a refused frequency"

# A refused length asks for all three values again.
enter 14.2
enter 150
type_text -1
antenna_screen 14.2 150 -1
wait_screen "a negative length typed"
keys Enter
antenna_screen ""
wait_screen "the antenna entry screen after a refused length"

enter 14.2
enter 150
type_text 400
antenna_screen 14.2 150 400
wait_screen "the three values typed"
keys Enter
fitted_results_screen
wait_screen "the results for 14.2 MHz, 150 m by 400 m"

keys N
expect_normal_end
