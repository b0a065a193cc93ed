#!/usr/bin/env bash
# A window at rest: the game opens its window on a level where nothing moves (the second: the
# first shows the tutorial's moving hand), nothing is touched, and after SETTLE seconds the
# script measures REST seconds of it: the CPU the game's process used (user + system, from
# /proc/PID/stat) as a share of one core, and the frame period, the time between the ends of
# the main thread's successive frame sleeps, as p50 / p99 / max.
#
# The sleeps are seen by `perf record` on the kernel's clock_nanosleep tracepoint, which costs
# the game nothing, in the same REST seconds. Where perf may not trace (perf_event_paranoid,
# no perf), strace is attached to the main thread for REST more seconds after the CPU reading;
# strace stops the game at each system call, so under load its p99 reads high.
#
# It needs a display. Without a screen at hand, run it under a virtual one:
#   xvfb-run -a -s "-screen 0 1080x1920x24" bench/window_at_rest.sh
# Run from the repository root after `cmake --build --preset release`. GAME picks another binary;
# extra arguments go to the game (e.g. `--mute`). SDL_RENDER_DRIVER=software or opengl picks a
# renderer by hand. A frame that ends after its time has no sleep, so two frames then count as
# one period.
set -euo pipefail
GAME=${GAME:-build/release/bin/stacksiege}
SETTLE=${SETTLE:-3}
# The level shown, counted from 0, as saved progress.
LEVEL_INDEX=${LEVEL_INDEX:-1}
REST=${REST:-10}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "window_at_rest.sh: no display; run it under xvfb-run (see the top of the script)" >&2
    exit 2
fi

work=$(mktemp -d)
game=""
cleanup() {
    if [ -n "$game" ] && kill -0 "$game" 2> /dev/null; then
        kill "$game" 2> /dev/null || true
        wait "$game" 2> /dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/data"
printf '{"GameProfile":"{\\"levelIndex\\":%d,\\"userLevelAttempts\\":0}"}' "$LEVEL_INDEX" \
    > "$work/data/prefs.json"
# Long enough for both measurements; the game is stopped once they are taken.
printf 'wait %d\n' $((SETTLE + 2 * REST + 10)) > "$work/rest.txt"
"$GAME" --data-dir "$work/data" --log "$work/game.log" --script "$work/rest.txt" \
    "$@" > "$work/out.txt" 2>&1 &
game=$!

sleep "$SETTLE"
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
tracer=strace
if command -v perf > /dev/null &&
    perf record -q -o "$work/probe.data" -e syscalls:sys_exit_clock_nanosleep -p "$game" \
        -- true > /dev/null 2>&1; then
    tracer=perf
fi
before=$(ticks)
start=$(date +%s%N)
if [ "$tracer" = perf ]; then
    perf record -q -o "$work/sleeps.data" -e syscalls:sys_exit_clock_nanosleep \
        -e syscalls:sys_exit_nanosleep -p "$game" -- sleep "$REST" > /dev/null 2>&1
else
    sleep "$REST"
fi
after=$(ticks)
end=$(date +%s%N)
awk -v t=$((after - before)) -v hz="$hz" -v ns=$((end - start)) \
    'BEGIN { printf "CPU at rest: %.1f %% of a core over %.1f s\n", 100 * t / hz / (ns / 1e9), ns / 1e9 }'

# Sleep ends of the main thread (its id is the process id; the sound thread is left out), in
# seconds.
if [ "$tracer" = perf ]; then
    perf script -i "$work/sleeps.data" -F tid,time 2> /dev/null |
        awk -v tid="$game" '$1 == tid { sub(/:$/, "", $2); print $2 }' > "$work/ends.txt"
else
    command -v strace > /dev/null || { echo "window_at_rest.sh: perf or strace is needed" >&2; exit 2; }
    timeout --signal=INT "$REST" strace -p "$game" -ttt -T -e trace=clock_nanosleep,nanosleep \
        -o "$work/sleeps.txt" 2> /dev/null || true
    # Each line: START name(...) = 0 <DURATION>; a sleep ends at START + DURATION.
    awk '/nanosleep/ && /= 0 </ {
            duration = $NF; gsub(/[<>]/, "", duration)
            printf "%.6f\n", $1 + duration
        }' "$work/sleeps.txt" > "$work/ends.txt"
fi
awk 'NR > 1 { printf "%.6f\n", ($1 - last) * 1000 } { last = $1 }' "$work/ends.txt" |
    sort -n > "$work/periods.txt"
count=$(wc -l < "$work/periods.txt")
if [ "$count" -eq 0 ]; then
    echo "no frame sleeps were seen (a frame presented with vsync waits in the driver instead)"
    exit 0
fi
awk -v n="$count" -v how="$tracer" '{ v[NR] = $1 } END {
    p50 = v[int((n - 1) * 0.50) + 1]; p99 = v[int((n - 1) * 0.99) + 1]
    printf "frame period over %d frames (%s): p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", n, how, p50, p99, v[n]
}' "$work/periods.txt"
