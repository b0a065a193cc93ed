#!/usr/bin/env bash
# A window at rest: the game opens its window on a level where nothing moves (the second: the
# first shows the tutorial's moving hand), nothing is touched, and after
# SETTLE seconds the script measures REST seconds of it twice. First the CPU the game's process
# used (user + system, from /proc/PID/stat) as a share of one core; then, with strace attached
# to the main thread only, the frame period: the time between the ends of successive frame
# sleeps, as p50 / p99 / max. strace slows each traced call a little, which is why the CPU is
# measured before it attaches.
#
# It needs a display. Without a screen at hand, run it under a virtual one:
#   xvfb-run -a -s "-screen 0 1080x1920x24" bench/window_at_rest.sh
# Run from the repository root after `cmake --build --preset release`. GAME picks another binary;
# extra arguments go to the game (e.g. `--mute`). SDL_RENDER_DRIVER=software or opengl picks a
# renderer by hand.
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
command -v strace > /dev/null || { echo "window_at_rest.sh: strace is needed" >&2; exit 2; }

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
before=$(ticks)
start=$(date +%s%N)
sleep "$REST"
after=$(ticks)
end=$(date +%s%N)
awk -v t=$((after - before)) -v hz="$hz" -v ns=$((end - start)) \
    'BEGIN { printf "CPU at rest: %.1f %% of a core over %.1f s\n", 100 * t / hz / (ns / 1e9), ns / 1e9 }'

# The main thread's id is the process id; other threads (sound) are not traced.
timeout --signal=INT "$REST" strace -p "$game" -ttt -T -e trace=clock_nanosleep,nanosleep \
    -o "$work/sleeps.txt" 2> /dev/null || true
# Each line: START name(...) = 0 <DURATION>; a sleep ends at START + DURATION.
awk '/nanosleep/ && /= 0 </ {
        duration = $NF; gsub(/[<>]/, "", duration)
        printf "%.6f\n", $1 + duration
    }' "$work/sleeps.txt" |
    awk 'NR > 1 { printf "%.6f\n", ($1 - last) * 1000 } { last = $1 }' | sort -n > "$work/periods.txt"
count=$(wc -l < "$work/periods.txt")
if [ "$count" -eq 0 ]; then
    echo "no frame sleeps were seen (a frame presented with vsync waits in the driver instead)"
    exit 0
fi
awk -v n="$count" '{ v[NR] = $1 } END {
    p50 = v[int((n - 1) * 0.50) + 1]; p99 = v[int((n - 1) * 0.99) + 1]
    printf "frame period over %d frames: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", n, p50, p99, v[n]
}' "$work/periods.txt"
