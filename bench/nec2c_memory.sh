#!/bin/sh
# nec2c's peak memory and time against the segment count: the deck of rhombic-calc nec for
# one design, its four legs cut into rising numbers of segments, each run once under
# /usr/bin/time. One line a deck: segments, peak resident set in kB, elapsed seconds. The
# fit in bench/README.md comes from these lines.
#   bench/nec2c_memory.sh [RHOMBIC_CALC] [SEGMENTS_A_LEG...]
set -eu
calc=${1:-build/default/rhombic-calc}
[ $# -ge 1 ] && shift
legs=${*:-50 100 200 400 700 1000 1400 2000}
work=$(mktemp -d "${TMPDIR:-/tmp}/rhombic-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
"$calc" nec --frequency 14.2 --max-width 100 --max-length 200 > "$work/design.nec"
echo "segments peak_kb seconds"
for leg in $legs; do
    # the legs are the wires of more than one segment; the corners keep theirs
    awk -v leg="$leg" '$1 == "GW" && $3 > 1 { $3 = leg } { print }' "$work/design.nec" > "$work/deck.nec"
    segments=$(awk '$1 == "GW" { n += $3 } END { print n }' "$work/deck.nec")
    (cd "$work" && /usr/bin/time -f "%M %e" -o time.txt nec2c -i deck.nec -o deck.out)
    echo "$segments $(cat "$work/time.txt")"
done
