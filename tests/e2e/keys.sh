# The editing keys as a terminal sends them, and keys that must change nothing.
source "$(dirname "$0")/harness.sh"
e2e_begin "$1"
launch_at_start_screen
# At a question F1, the cursor keys, Enter, Esc and Ctrl-C are ignored; n still answers.
keys F1 Up Left Enter Escape x C-c
keys n
antenna_screen ""
wait_screen "the antenna entry screen after ignored keys"
program_alive || fail "the program ended on a key"

# Backspace (DEL, as tmux sends it) and Ctrl-H remove the last character, the left cursor
# key too.
type_text 1234
antenna_screen 1234
wait_screen "1234 typed"
keys BSpace
antenna_screen 123
wait_screen "Backspace"
keys C-h
antenna_screen 12
wait_screen "Ctrl-H"
keys Left
antenna_screen 1
wait_screen "the left cursor key"
# Backspace on an empty line changes nothing.
keys BSpace BSpace
type_text 7
antenna_screen 7
wait_screen "7 typed after Backspace on an empty line"

# Esc clears the whole line; the cursor goes back behind the prompt.
type_text 89
antenna_screen 789
wait_screen "789 typed"
keys Escape
antenna_screen ""
wait_screen "Esc"

# F1, the other cursor keys and Ctrl-C are ignored inside the line.
type_text 1
keys F1 Up Right Down C-c Tab
type_text 4
antenna_screen 14
wait_screen "14 typed around ignored keys"
program_alive || fail "the program ended on a key"

keys Escape
antenna_screen ""
wait_screen "Esc after 14"

# An entry that runs past column 80 wraps, and Backspace walks back over the row end; what
# follows the number on the line is ignored.
long="14.2 MHz, in the twenty m band"   # 30 characters: columns 52 to 80, then row 15
antenna_screen ""
type_text "$long"
put 14 10 "$frequency_prompt? ${long:0:29}"
put 15 1 "${long:29}"
expect_cursor 15 2 1
wait_screen "an entry that wraps onto row 15"
keys BSpace
antenna_screen ""
put 14 10 "$frequency_prompt? ${long:0:29}"
expect_cursor 15 1 1
wait_screen "Backspace at column 1 of row 15"
keys BSpace
antenna_screen "${long:0:28}"
wait_screen "Backspace back over the end of row 14"
keys Enter
antenna_screen "${long:0:28}" ""
wait_screen "the width prompt after the corrected frequency"

enter 150
enter 400
fitted_results_screen
wait_screen "the results"
# Keys other than Y, y, N and n at the new-calculation question are ignored.
keys F1 Down Enter Space C-c q
keys n
expect_normal_end
