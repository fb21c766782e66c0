#!/bin/sh
# A stand-in for nec2c: "-i DECK -o OUTPUT"; what it does is $FAKE_ENGINE_DOES where that is
# set (for decks the program writes itself), else the deck's first line.
deck=$2
out=$4
case ${FAKE_ENGINE_DOES:-$(head -n 1 "$deck")} in
  write) { echo "FAKE OUTPUT"; cat "$deck"; } > "$out" ;;
  fail) echo "deck error at card 3" >&2; exit 3 ;;
  kill) kill -9 $$ ;;
  nothing) ;;
  hang) echo started > "$out"; exec sleep 60 ;;
esac
