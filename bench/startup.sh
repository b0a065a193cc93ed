#!/usr/bin/env bash
# Start-up against the floor: process start to the first drawn frame saved as a PNG, headless,
# for the game and for the trivial SDL2 program built beside the benchmarks. Prints the median
# wall clock of each over RUNS runs and their ratio. The two take turns, so that a machine
# whose load changes during the measurement weighs on both alike. Run from the repository root
# after `cmake --build --preset release`.
set -euo pipefail
RUNS=${RUNS:-21}
BIN=${BIN:-build/release/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 1\nscreenshot %s/game.png\n' "$work" > "$work/first.txt"

median_ms() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Milliseconds one run of the command takes, appended to the file named first.
time_run() {
    local into=$1 start end
    shift
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) / 1e6 }' >> "$into"
}

for _ in $(seq "$RUNS"); do
    time_run "$work/game.ms" "$BIN/stacksiege" --headless --data-dir "$work/data" --script "$work/first.txt"
    time_run "$work/floor.ms" "$BIN/first_frame_reference" "$work/reference.png"
done
game=$(median_ms < "$work/game.ms")
floor=$(median_ms < "$work/floor.ms")
echo "game first frame: $game ms (median of $RUNS)"
echo "trivial SDL2 program: $floor ms (median of $RUNS)"
awk -v g="$game" -v f="$floor" 'BEGIN { printf "ratio: %.2f\n", g / f }'
