#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end a running game promptly, with the save committed and the exit
# code 128 + the signal; the save opens again afterwards.
#   exit-signals.sh IDLEWARD_SIM [IDLEWARD]   (the window is tried when its program is given)
# The program checks for the signal between frames, so an honest one ends within a frame and a
# commit: milliseconds. A program that misses the signal runs for ever (the sim is given ten
# million game seconds). The waits below are bounded only to tell those apart, with bounds far
# above any honest run, so that a slow, busy machine (a sanitizer build on two loaded cores)
# passes as a fast one does; the time it took is printed, not judged.
set -u
sim="$1"
window="${2:-}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
start_bound=600 # seconds for a start (boot and the first commit of the save)
end_bound=120   # seconds from the signal to the end
failures=0

# Starts a program, waits until it has written its save, sends the signal and checks the end.
check() {
    local what="$1" signal="$2" number="$3"
    shift 3
    rm -f "$dir"/save.db*
    "$@" --save "$dir/save.db" >"$dir/out" 2>&1 &
    local pid=$!
    local waited=0
    while ! [ -s "$dir/save.db" ] && kill -0 "$pid" 2>/dev/null && [ "$waited" -lt $((start_bound * 10)) ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if ! [ -s "$dir/save.db" ]; then
        echo "FAIL $what $signal: no save written after $((waited / 10)) s"
        kill -9 "$pid" 2>/dev/null
        cat "$dir/out"
        failures=$((failures + 1))
        return
    fi
    # Let it play on a little: the signal then comes in the middle of play, not at the start.
    sleep 0.3
    local sent
    sent=$(date +%s%N)
    kill -s "$signal" "$pid"
    waited=0
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt $((end_bound * 20)) ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL $what $signal: still running $end_bound s after the signal"
        kill -9 "$pid"
        failures=$((failures + 1))
        return
    fi
    wait "$pid"
    local code=$?
    local ms=$((($(date +%s%N) - sent) / 1000000))
    if [ "$code" -ne $((128 + number)) ]; then
        echo "FAIL $what $signal: exit code $code after $ms ms (want $((128 + number)))"
        cat "$dir/out"
        failures=$((failures + 1))
        return
    fi
    if ! "$sim" --seconds 0 --save "$dir/save.db" >"$dir/again" 2>&1 ||
        ls "$dir" | grep -q broken; then
        echo "FAIL $what $signal: the save does not open again"
        cat "$dir/again"
        failures=$((failures + 1))
        return
    fi
    echo "ok   $what $signal: exit code $code after $ms ms"
}

for s in TERM:15 INT:2 HUP:1; do
    check sim "${s%%:*}" "${s##*:}" "$sim" --seconds 10000000
done
if [ -n "$window" ] && [ -x "$window" ]; then
    # LeakSanitizer's own thread-stopping tracer crashes at the exit of a window run that a
    # signal ended from a script (its leaks are checked by the other window runs).
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
    for s in TERM:15 INT:2 HUP:1; do
        check window "${s%%:*}" "${s##*:}" "$window" --msaa 1 --size 270x480
    done
fi
exit $((failures > 0))
