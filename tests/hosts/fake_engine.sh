#!/bin/sh
# A stand-in for nec2c: "-i DECK -o OUTPUT", started in its scratch folder; what it does is
# $FAKE_ENGINE_DOES where that is set (for decks the program writes itself), else the deck's
# first line. The ones that start a child add its pid to $FAKE_ENGINE_CHILD, else to
# child.pid beside the deck.
deck=$2
out=$4
case ${FAKE_ENGINE_DOES:-$(head -n 1 "$deck")} in
  write) { echo "FAKE OUTPUT"; cat "$deck"; } > "$out" ;;
  fail) for n in 1 2 3 4 5 6 7 8; do echo "progress line $n" >&2; done
        echo "deck error at card 3" >&2; exit 3 ;;
  kill) kill -9 $$ ;;
  nothing) ;;
  garbage) echo "this is no NEC-2 output" > "$out" ;;
  hang) echo started > "$out"; exec sleep 60 ;;
  child) sleep 60 & echo $! >> "${FAKE_ENGINE_CHILD:-child.pid}"; echo started > "$out"; wait ;;
  leave) sleep 60 & echo $! >> "${FAKE_ENGINE_CHILD:-child.pid}"; { echo "FAKE OUTPUT"; cat "$deck"; } > "$out" ;;
  flood) yes "a line of output that goes on and on" > "$out" ;;
esac
