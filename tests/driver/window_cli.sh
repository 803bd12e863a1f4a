#!/usr/bin/env bash
# The window's command line: --help, values out of range named with their range, a screenshot
# path checked before anything runs, runs that print the pictures they wrote, scripts, the save
# exported and imported.
# Usage: window_cli.sh PATH/TO/idleward
set -u
game="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
failures=0

printf 'wait 1\ntap area 0\nwait 0.5\nscreenshot %s/one.png\nexpect store Money = 10\n' "$tmp" \
  >"$tmp/good.play"
printf 'wait 1\nexpect text nothing like this\nscreenshot %s/never.png\n' "$tmp" >"$tmp/bad.play"

# check CODE TEXT ARGS...: the exit code, and a text the output (both streams) must contain.
check() {
  local want="$1" says="$2"
  shift 2
  local out code
  out="$("$game" "$@" 2>&1)"
  code=$?
  if [ "$code" != "$want" ]; then
    echo "FAIL: idleward $* exited $code, expected $want; it said: $out"
    failures=$((failures + 1))
  elif [[ "$out" != *"$says"* ]]; then
    echo "FAIL: idleward $* did not say \"$says\"; it said: $out"
    failures=$((failures + 1))
  fi
}

check 0 "usage: idleward" --help
check 2 "--frames must be a whole number from 1 to 100000000, not \"0\"" --frames 0
check 2 "--msaa must be 1, 2 or 4, not \"3\"" --msaa 3
check 2 "--size must be WIDTHxHEIGHT, each 64 to 8192" --size 10x10
check 2 "--screenshot: cannot write $tmp/no/such/folder.png" --screenshot "$tmp/no/such/folder.png"
check 0 "wrote $tmp/shot.png" --frames 30 --screenshot "$tmp/shot.png" --msaa 1
check 0 "the window is drawn off screen" --frames 2
check 0 "wrote $tmp/one.png" --script "$tmp/good.play" --msaa 1
check 3 "line 2: no text \"nothing like this\" is shown" --script "$tmp/bad.play" --msaa 1
# A picture pointed onto the save (here through a link) is refused before anything runs, the save
# keeps every byte; a picture that cannot be written whole is an error, never "wrote".
"$game" --frames 2 --save "$tmp/save.db" --msaa 1 >/dev/null 2>&1
ln -s "$tmp/save.db" "$tmp/save-link.png"
printf 'wait 0.5\nscreenshot %s/save-link.png\n' "$tmp" >"$tmp/onto-save.play"
save_sum="$(cksum <"$tmp/save.db")"
check 2 "would overwrite progress" --save "$tmp/save.db" --script "$tmp/onto-save.play" --msaa 1
check 2 "would overwrite progress" --save "$tmp/save.db" --frames 2 --screenshot "$tmp/save.db"
[ "$(cksum <"$tmp/save.db")" = "$save_sum" ] || { echo "FAIL: a picture overwrote the save"; failures=$((failures + 1)); }
if [ -w /dev/full ]; then
  check 1 "cannot write /dev/full" --frames 2 --screenshot /dev/full --msaa 1
fi

# The save out to a file and into another save: the clinic played (an area bought) comes along;
# a file that is no save is refused and leaves the save as it was; the replaced save is kept.
"$game" --save "$tmp/played.db" --script "$tmp/good.play" --msaa 1 >/dev/null 2>&1
check 0 "exported the save $tmp/played.db to $tmp/out.db" --save "$tmp/played.db" --export "$tmp/out.db"
"$game" --frames 2 --save "$tmp/other.db" --msaa 1 >/dev/null 2>&1
check 0 "the save it replaced is kept at $tmp/other.db.before-import-" --save "$tmp/other.db" --import "$tmp/out.db"
printf 'expect store Money = 10\n' >"$tmp/imported.play"
check 0 "" --save "$tmp/other.db" --script "$tmp/imported.play" --msaa 1
printf 'Money=999999\n' >"$tmp/not-a-save.db"
other_sum="$(cksum <"$tmp/other.db")"
check 1 "it is not a save of this game; the save was not changed" --save "$tmp/other.db" --import "$tmp/not-a-save.db"
[ "$(cksum <"$tmp/other.db")" = "$other_sum" ] || { echo "FAIL: a refused import changed the save"; failures=$((failures + 1)); }
check 2 "--export and --import each run on their own" --export "$tmp/x.db" --frames 2
check 2 "--export and --import each run on their own" --export "$tmp/x.db" --import "$tmp/out.db"

for picture in shot.png one.png; do
  [ -s "$tmp/$picture" ] || { echo "FAIL: $picture was not written"; failures=$((failures + 1)); }
done
[ -e "$tmp/never.png" ] && { echo "FAIL: a script went on after its failed line"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "the window's command line works as expected"
exit "$failures"
