#!/usr/bin/env bash
# The showcase clinic is a program of its own: it draws the clinic and writes its picture, and the
# game neither offers it nor carries its code.
# Usage: showcase-program.sh PATH/TO/idleward-showcase PATH/TO/idleward
set -u
showcase="$1" game="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
failures=0

# check CODE TEXT PROGRAM ARGS...: the exit code, and a text the output (both streams) must hold.
check() {
  local want="$1" says="$2" program="$3"
  shift 3
  local out code
  out="$("$program" "$@" 2>&1)"
  code=$?
  if [ "$code" != "$want" ] || [[ "$out" != *"$says"* ]]; then
    echo "FAIL: $(basename "$program") $* exited $code (expected $want), said: $out"
    failures=$((failures + 1))
  fi
}

check 0 "usage: idleward-showcase" "$showcase" --help
check 2 "--msaa must be 1, 2 or 4" "$showcase" --msaa 3
check 2 "unknown argument \"--seed\"" "$showcase" --seed 1
check 0 "wrote $tmp/clinic.png" "$showcase" --frames 3 --size 270x480 --msaa 1 \
  --screenshot "$tmp/clinic.png"
[ -s "$tmp/clinic.png" ] || { echo "FAIL: the clinic's picture was not written"; failures=$((failures + 1)); }
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size="$(od -An -tu1 -j16 -N8 "$tmp/clinic.png" 2>/dev/null | tr -s ' ' | sed 's/^ //')"
[ "$size" = "0 0 1 14 0 0 1 224" ] || { echo "FAIL: the picture is not 270x480 ($size)"; failures=$((failures + 1)); }

# (--frames ends a game that would take it, so that this check cannot hang.)
check 2 "unknown argument \"--showcase\"" "$game" --showcase --frames 2 --msaa 1
if command -v nm >/dev/null; then
  if nm -C "$game" | grep -q ShowcaseScene; then
    echo "FAIL: the game links the showcase clinic"
    failures=$((failures + 1))
  fi
fi

[ "$failures" = 0 ] && echo "the showcase is a program of its own"
