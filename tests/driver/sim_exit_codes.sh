#!/usr/bin/env bash
# idleward-sim ends with the code that says how the run went. Each case: the expected exit code,
# a text that standard error must contain ("" for none), then the arguments.
# Usage: sim_exit_codes.sh PATH/TO/idleward-sim SOURCE_DIR
set -u
sim="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

printf 'wait 1\nexpect store Money = 20\n' >"$tmp/good.play"
printf 'wait 1\n\nwait forever\n' >"$tmp/syntax.play"
printf 'wait 1\nexpect store Money = 21\n' >"$tmp/expect.play"
mkdir "$tmp/not-a-file.html"

check() {
  local want="$1" says="$2"
  shift 2
  local err code
  err="$("$sim" --quiet "$@" 2>&1 >/dev/null)"
  code=$?
  if [ "$code" != "$want" ]; then
    echo "FAIL: idleward-sim $* exited $code, expected $want; it said: $err"
    failures=$((failures + 1))
  elif [ -n "$says" ] && [[ "$err" != *"$says"* ]]; then
    echo "FAIL: idleward-sim $* did not say \"$says\"; it said: $err"
    failures=$((failures + 1))
  fi
}

check 0 "" --help
check 0 "" --seconds 2
check 0 "" --script "$tmp/good.play"
check 0 "" --script "$src/tests/driver/scripts/level0-first-upgrade.play"
check 2 "--seconds must be from 0 to 10000000, not \"inf\"" --seconds inf
check 2 "--seconds must be" --seconds nan
check 2 "--step must be" --step 0
check 2 "unknown argument \"--frames\"" --frames 3
check 2 "line 3: wait needs seconds" --script "$tmp/syntax.play"
check 2 "cannot read the script" --script "$tmp/missing.play"
check 2 "cannot read the script $tmp/not-a-file.html: it is a folder" --script "$tmp/not-a-file.html"
check 2 "cannot read the script /dev/zero: it is larger than a script may be (16 MB)" --script /dev/zero
check 2 "--until-level must be from 0 to 6 with this content" --until-level 7
check 2 "--report: cannot write" --seconds 1 --report "$tmp/not-a-file.html"
check 3 "line 2: expected Money = 21, but it is 20" --script "$tmp/expect.play"
check 3 "level 1 was not entered" --until-level 1 --seconds 5
check 1 "the game cannot start" --content "$tmp/no-content" --seconds 1
check 1 "the game cannot start" --save "$tmp/not-a-file.html" --seconds 1

# A report pointed onto the save, its log or its lock, by any name, is refused before the run and
# the save keeps every byte; a report that cannot be written whole fails the run.
"$sim" --quiet --seconds 1 --save "$tmp/kept.db" >/dev/null 2>&1
ln -s "$tmp/kept.db" "$tmp/kept-link.db"
kept_sum="$(cksum <"$tmp/kept.db")"
for onto in "$tmp/kept.db" "$tmp/kept-link.db" "$tmp/./kept.db" "$tmp/kept.db-wal" "$tmp/kept.db.lock"; do
  check 2 "would overwrite progress" --seconds 1 --save "$tmp/kept.db" --report "$onto"
done
[ "$(cksum <"$tmp/kept.db")" = "$kept_sum" ] || { echo "FAIL: a report overwrote the save"; failures=$((failures + 1)); }
if [ -w /dev/full ]; then
  check 1 "cannot write the report to /dev/full" --seconds 1 --report /dev/full
fi

# A save whose money is not a number: the game logs it and the run says so.
"$sim" --quiet --seconds 1 --save "$tmp/save.db" >/dev/null 2>&1
if command -v sqlite3 >/dev/null; then
  sqlite3 "$tmp/save.db" "UPDATE kv SET text_value = 'twelve' WHERE key = 'Money'"
  check 4 "error(s) were logged during the run" --seconds 1 --save "$tmp/save.db"
else
  echo "FAIL: sqlite3 is missing (scripts/install-deps installs it)"
  failures=$((failures + 1))
fi

# The disk refuses the save's writes, in a mount namespace of the run's own: a read-only view of
# the save's folder, a small disk filled up. The run plays on, says what could not be saved and
# fails; the read-only save is left as it was.
in_own_mounts() {
  local err code
  err="$(unshare -Urm sh -c "$1" sh "$tmp" "$sim" "$tmp/buy.play" 2>&1 >/dev/null)"
  code=$?
  if [ "$code" != 4 ] || [[ "$err" != *"could not be saved"* ]]; then
    echo "FAIL: $2: idleward-sim exited $code, expected 4 and a word of what was lost; it said: $err"
    failures=$((failures + 1))
  fi
}
if unshare -Urm true 2>/dev/null; then
  mkdir "$tmp/ro" "$tmp/full"
  printf 'wait 1\ntap area 0\nwait 2\n' >"$tmp/buy.play"
  "$sim" --quiet --seconds 1 --save "$tmp/ro/save.db" >/dev/null 2>&1
  before="$(cksum <"$tmp/ro/save.db")"
  in_own_mounts 'mount --bind "$1/ro" "$1/ro" && mount -o remount,bind,ro "$1/ro" &&
    exec "$2" --quiet --script "$3" --save "$1/ro/save.db"' "a read-only disk"
  if [ "$(cksum <"$tmp/ro/save.db")" != "$before" ]; then
    echo "FAIL: the read-only save was changed"
    failures=$((failures + 1))
  fi
  in_own_mounts 'mount -t tmpfs -o size=256k tmpfs "$1/full" && cp "$1/ro/save.db" "$1/full/" &&
    { dd if=/dev/zero of="$1/full/filler" bs=4k 2>/dev/null; true; } &&
    exec "$2" --quiet --script "$3" --save "$1/full/save.db"' "a full disk"
else
  echo "skipped the read-only and full disks: user namespaces are not allowed here"
fi

[ "$failures" = 0 ] && echo "all exit codes as expected"
exit "$failures"
