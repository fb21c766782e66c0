# Drives the built program in a private tmux server: launch, keys, polled screen checks, exit.
# Sourced by the terminal tests, with the screens of screens.sh; each test calls e2e_begin
# PROGRAM first. Nothing here sleeps blindly: every wait polls for the state it expects, up
# to a generous deadline.

deadline_seconds=${E2E_DEADLINE:-30}
poll_interval=0.05

e2e_begin() {
    program=$1
    if [ ! -x "$program" ]; then
        echo "no program to test: '$program'" >&2
        exit 1
    fi
    if ! command -v tmux >/dev/null; then
        echo "tmux is not installed: skipped" >&2
        exit 77
    fi
    work=$(mktemp -d "${TMPDIR:-/tmp}/rhombic-e2e.XXXXXX")
    # The server's socket lives in the test's own folder, under a name of its own.
    export TMUX_TMPDIR=$work
    unset TMUX
    socket=rhombic-e2e-$$
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    exec 3>&- 2>/dev/null
    tmux -L "$socket" -f /dev/null kill-server >/dev/null 2>&1
    rm -rf "$work"
}

tmx() { tmux -L "$socket" -f /dev/null "$@"; }

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# e2e_launch [STDIN]: starts the program in an 80x25 pane, with its keyboard on the pane's
# terminal or, if given, on the file STDIN. Around the program the pane records the terminal
# modes before and after it and its exit status; it writes nothing to the screen, so the
# program's last screen stays visible after it has ended.
e2e_launch() {
    local input=${1:-}
    cat >"$work/pane.sh" <<'EOF'
work=$1 program=$2 input=$3
stty -a >"$work/stty.before" 2>&1
if [ -n "$input" ]; then
    sh -c 'echo $$ >"$1/pid"; exec "$2" <"$3"' sh "$work" "$program" "$input"
else
    sh -c 'echo $$ >"$1/pid"; exec "$2"' sh "$work" "$program"
fi
echo $? >"$work/status.new"
stty -a >"$work/stty.after" 2>&1
mv "$work/status.new" "$work/status"
exec sleep 3600
EOF
    tmx new-session -d -x 80 -y 25 -s e2e \
        "sh '$work/pane.sh' '$work' '$program' '$input'" || fail "tmux would not start"
    wait_until "the program has started" test -s "$work/pid"
    program_pid=$(cat "$work/pid")
}

# wait_until DESCRIPTION COMMAND...: polls COMMAND until it succeeds or the deadline passes.
wait_until() {
    local description=$1
    shift
    local end=$((SECONDS + deadline_seconds))
    until "$@"; do
        [ $SECONDS -lt $end ] || fail "timed out waiting for $description"
        sleep $poll_interval
    done
}

# --- keys -------------------------------------------------------------------------------

# keys KEY...: tmux key names (Enter, BSpace, Left, F1, Escape, C-c) or plain characters.
keys() { tmx send-keys -t e2e "$@" || fail "send-keys $*"; }
# type_text TEXT: the characters of TEXT as typed keys.
type_text() { tmx send-keys -t e2e -l -- "$1" || fail "send-keys -l $1"; }
# enter TEXT: TEXT typed, then Enter.
enter() {
    type_text "$1"
    keys Enter
}
# paste_text TEXT: TEXT written to the program's terminal in one go, as a paste is.
paste_text() {
    printf '%s' "$1" >"$work/paste"
    tmx load-buffer -b e2e "$work/paste"
    tmx paste-buffer -d -b e2e -t e2e
}

# --- the screen -------------------------------------------------------------------------

# The pane's rows as shown, trailing blanks trimmed, into `shown`; the cursor into `cursor`
# as "ROW COLUMN VISIBLE" with 1-based positions.
capture() {
    mapfile -t shown < <(tmx capture-pane -p -t e2e)
    local at
    at=$(tmx display-message -p -t e2e '#{cursor_y} #{cursor_x} #{cursor_flag}')
    read -r cy cx cv <<<"$at"
    cursor="$((cy + 1)) $((cx + 1)) $cv"
}

# blank_screen: the expected screen starts as 25 empty rows, with no cursor expected.
blank_screen() {
    expected=()
    local row
    for ((row = 1; row <= 25; row++)); do expected[row]=""; done
    expected_cursor=""
}

# put ROW COLUMN TEXT: TEXT on the expected screen from COLUMN of ROW.
put() {
    local row=$1 column=$2 text=$3
    local line=${expected[row]}
    while [ ${#line} -lt $((column - 1)) ]; do line+=" "; done
    expected[row]="${line:0:column-1}${text}${line:column-1+${#text}}"
}

# expect_cursor ROW COLUMN VISIBLE(1|0)
expect_cursor() { expected_cursor="$1 $2 $3"; }

# The expected rows with trailing blanks trimmed, as capture-pane gives them, into `wanted`.
trim_expected() {
    wanted=()
    local row line
    for ((row = 1; row <= 25; row++)); do
        line=${expected[row]}
        wanted[row]=${line%"${line##*[! ]}"}
    done
}

# True when the pane shows exactly the trimmed expected screen (and the cursor, if one is
# expected).
screen_matches() {
    capture
    [ ${#shown[@]} -le 25 ] || return 1
    local row
    for ((row = 1; row <= 25; row++)); do
        [ "${shown[row - 1]:-}" == "${wanted[row]}" ] || return 1
    done
    [ -z "$expected_cursor" ] || [ "$cursor" == "$expected_cursor" ]
}

show_difference() {
    local row
    echo "row | expected | shown" >&2
    for ((row = 1; row <= 25; row++)); do
        if [ "${wanted[row]}" == "${shown[row - 1]:-}" ]; then
            printf '%2d   %s\n' "$row" "${wanted[row]}" >&2
        else
            printf '%2d - [%s]\n%2d + [%s]\n' "$row" "${wanted[row]}" "$row" "${shown[row - 1]:-}" >&2
        fi
    done
    echo "cursor (row column visible): expected '${expected_cursor:-any}', shown '$cursor'" >&2
}

# wait_screen DESCRIPTION: polls until the pane shows the expected screen.
wait_screen() {
    local end=$((SECONDS + deadline_seconds))
    trim_expected
    until screen_matches; do
        if [ $SECONDS -ge $end ]; then
            show_difference
            fail "timed out waiting for $1"
        fi
        sleep $poll_interval
    done
}

# --- the end of the run -----------------------------------------------------------------

program_ended() { [ -e "$work/status" ]; }

# wait_exit: polls until the program has ended; its status goes to `exit_status`.
wait_exit() {
    wait_until "the program to end" program_ended
    exit_status=$(cat "$work/status")
}

expect_exit_status() {
    [ "$exit_status" == "$1" ] || fail "exit status $exit_status, expected $1"
}

# The terminal is back in the modes it had before the program ran, and the cursor shows.
expect_terminal_restored() {
    local mode
    for mode in icanon echo isig icrnl opost; do
        grep -qw -- "-$mode" "$work/stty.after" && fail "terminal left with -$mode"
        grep -qw -- "$mode" "$work/stty.after" || fail "no $mode in: $(cat "$work/stty.after")"
    done
    diff -u "$work/stty.before" "$work/stty.after" >&2 ||
        fail "terminal modes after the run differ from those before it"
    capture
    [ "${cursor##* }" == 1 ] || fail "cursor left hidden"
}

# True while the program's process still exists.
program_alive() { kill -0 "$program_pid" 2>/dev/null; }

source "$(dirname "${BASH_SOURCE[0]}")/screens.sh"
