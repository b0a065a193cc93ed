#!/usr/bin/env bash
# Start-up against the floor: process start to the first drawn frame saved as a PNG, headless,
# for the game and for the trivial SDL2 program built beside the benchmarks. Prints the median
# wall clock and the median CPU time (user and system, all threads) of each over RUNS runs, and
# their ratios. The two take turns, so that a machine whose load changes during the measurement
# weighs on both alike. Run from the repository root after `cmake --build --preset release`.
set -euo pipefail
RUNS=${RUNS:-21}
BIN=${BIN:-build/release/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 1\nscreenshot %s/game.png\n' "$work" > "$work/first.txt"

median_ms() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Milliseconds one run of the command takes, appended to the file named first, and the CPU
# milliseconds it used (user and system, all threads, as the shell's `time` reads them) to the
# file named second. The command's own errors still show.
TIMEFORMAT='%3U %3S'
time_run() {
    local into=$1 cpu_into=$2 start end
    shift 2
    start=$(date +%s%N)
    { time "$@" > /dev/null 2>&3; } 3>&2 2> "$work/time.txt"
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) / 1e6 }' >> "$into"
    awk '{ printf "%.3f\n", ($1 + $2) * 1000 }' "$work/time.txt" >> "$cpu_into"
}

for _ in $(seq "$RUNS"); do
    time_run "$work/game.ms" "$work/game.cpu" "$BIN/stacksiege" --headless --data-dir "$work/data" \
        --script "$work/first.txt"
    time_run "$work/floor.ms" "$work/floor.cpu" "$BIN/first_frame_reference" "$work/reference.png"
done
game=$(median_ms < "$work/game.ms")
floor=$(median_ms < "$work/floor.ms")
game_cpu=$(median_ms < "$work/game.cpu")
floor_cpu=$(median_ms < "$work/floor.cpu")
echo "game first frame: $game ms (median of $RUNS)"
echo "trivial SDL2 program: $floor ms (median of $RUNS)"
awk -v g="$game" -v f="$floor" 'BEGIN { printf "ratio: %.2f\n", g / f }'
echo "CPU time, game: $game_cpu ms; trivial SDL2 program: $floor_cpu ms (medians)"
awk -v g="$game_cpu" -v f="$floor_cpu" 'BEGIN { printf "CPU time ratio: %.2f\n", g / f }'
