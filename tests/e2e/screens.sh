# The program's screens as the terminal must show them, built on the expected screen of
# harness.sh. Each function sets the whole expected screen and the cursor.

title="The RHOMBIC Calculation Program"
terminate_question="Do you want to terminate the end of antenna < Y / N >"
continue_question="Do you want to continue?  < Y / N >"
new_calculation_question="            Do you want a new calculation?  < Y / N >"
pep_prompt="What is the maximum power output PEP to be used"
resistor_watts_prompt="What is the resistors Watt limit"
frequency_prompt="What frequensy in MHz do you want to use"   # the program's own spelling
max_width_prompt="What is the maximum with in meters"
max_length_prompt="What is the maximum length in meters"
outside_range_message="The calculation was outside range - The number of quarterwaves is set to be 55"

head_screen() {
    blank_screen
    put 1 22 "$title"
}

start_screen() {
    head_screen
    put 5 10 "$terminate_question"
    expect_cursor 6 1 0
}

# prompts_at ROW... -- PROMPT... -- ENTRY...: the prompts shown so far with what was typed
# behind each; the last one is being typed, so the cursor stands visible behind its entry.
prompts_at() {
    local rows=() prompts=() entries=()
    while [ "$1" != -- ]; do rows+=("$1"); shift; done
    shift
    while [ "$1" != -- ]; do prompts+=("$1"); shift; done
    shift
    entries=("$@")
    local i last=$((${#entries[@]} - 1))
    for i in "${!entries[@]}"; do
        put "${rows[i]}" 10 "${prompts[i]}? ${entries[i]}"
    done
    expect_cursor "${rows[last]}" $((10 + ${#prompts[last]} + 2 + ${#entries[last]})) 1
}

# antenna_screen FREQUENCY [WIDTH [LENGTH]]: the antenna entry screen with the entries typed
# so far, the last still being typed.
antenna_screen() {
    head_screen
    put 7 12 "This program calculate the RHOMBIC antenna with the"
    put 9 12 "sidelengths counted out from 9 to 55 quarterwaves."
    prompts_at 14 16 18 -- "$frequency_prompt" "$max_width_prompt" "$max_length_prompt" -- "$@"
}

# termination_entry_screen PEP [WATTS]: the termination screen while the entries are typed.
termination_entry_screen() {
    head_screen
    prompts_at 8 10 -- "$pep_prompt" "$resistor_watts_prompt" -- "$@"
}

# termination_result_screen PEP WATTS LINE15 LINE16 LINE17: the network and the continue
# question, waiting for its answer.
termination_result_screen() {
    termination_entry_screen "$1" "$2"
    put 15 8 "$3"
    put 16 8 "$4"
    put 17 8 "$5"
    put 22 20 "$continue_question"
    expect_cursor 23 1 0
}

# results_screen MESSAGE QUARTERWAVES LEG SIDE ANGLE GAIN GAIN_TERMINATED WIDTH LENGTH: the
# values as their number texts show them, without the blanks around them.
results_screen() {
    head_screen
    put 3 1 "$1"
    put 5 1 "            Number of Quarterwaves      = $2"
    put 7 1 "            Wirelength on each leg      = $3 m."
    put 9 1 "            Wirelength on each side     = $4 m."
    put 11 1 "            The antennas Leg Angle      = $5 degrees"
    put 13 1 "            dB Gain without termination = $6"
    put 15 1 "            dB Gain with termination    = $7"
    put 17 1 "            The antennas maximum with   = $8 m."
    put 19 1 "            The antennas maximum length = $9 m."
    put 23 1 "$new_calculation_question"
    expect_cursor 24 1 0
}

# 14.2 MHz within 150 m by 400 m: 31 quarter waves fit.
fitted_results_screen() {
    results_screen "" 31 327.46 163.73 54 10.9 16 148.67 291.77
}

# 14.2 MHz within 1000 m by 1000 m: even 55 quarter waves fit.
outside_range_results_screen() {
    results_screen "$outside_range_message" 55 580.99 290.49 43.5 12.5 18.62 215.29 539.63
}

# 1000 W PEP with resistors of 10 W.
termination_1000_10_screen() {
    termination_result_screen 1000 10 \
        "You have to use 50 non-inductive resistors of 256 Ohm." \
        "and you must make 4 series, each of 12.5 resistors and put them" \
        "all together side by side in a parallel circuit to get 800 Ohm."
}

# The screen a normal end leaves: empty, the cursor home and shown again.
final_screen() {
    blank_screen
    expect_cursor 1 1 1
}

# launch_at_start_screen: starts the program on the pane's terminal and waits for its first
# screen.
launch_at_start_screen() {
    e2e_launch
    start_screen
    wait_screen "the start screen"
}

# expect_normal_end: the program has ended through its questions: the screen is empty, the
# status is 0 and the terminal is as it was before.
expect_normal_end() {
    final_screen
    wait_screen "the empty screen at the end"
    wait_exit
    expect_exit_status 0
    expect_terminal_restored
}
