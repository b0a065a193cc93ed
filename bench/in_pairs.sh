#!/usr/bin/env bash
# Compares two builds of one benchmark on a machine whose speed swings from second to second:
# ROUNDS short runs of each, side by side (the order swapped every round), and the median of
# the ratios of the two runs of each pair. Runs next to each other see the same neighbours,
# so the ratio holds still where the times themselves do not. FILTER should pick one
# benchmark (its first line is the one timed).
#   bench/in_pairs.sh ROUNDS FILTER BEFORE AFTER
# e.g. bench/in_pairs.sh 20 'BM_LevelBuild/1000$' /tmp/before/bench_level_build \
#        build/release/bin/bench_level_build
# With FASTEST_OF=N each run is N short repetitions of which only the fastest counts (the one
# the neighbours disturbed least), as bench/fastest_in_pairs.sh does with ten.
set -euo pipefail
rounds=$1
filter=$2
before=$3
after=$4
pairs=$(mktemp)
trap 'rm -f "$pairs"' EXIT

fastest_of=${FASTEST_OF:-}
one_run() {
  if [[ -n $fastest_of ]]; then
    "$1" --benchmark_filter="$filter" --benchmark_repetitions="$fastest_of" \
      --benchmark_min_time=0.05 --benchmark_format=csv 2>/dev/null | grep '^"BM' |
      grep -Ev '_mean|_median|_stddev|_cv|_BigO|_RMS' | cut -d, -f4 | sort -g | head -1
  else
    "$1" --benchmark_filter="$filter" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null |
      grep '^"BM' | grep -Ev '_BigO|_RMS' | head -1 | cut -d, -f4
  fi
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  if ((round % 2)); then
    first=$(one_run "$before")
    second=$(one_run "$after")
  else
    second=$(one_run "$after")
    first=$(one_run "$before")
  fi
  echo "$first $second" >>"$pairs"
done

quartiles() {
  sort -g | awk -v what="$1" '{ v[NR] = $1 } END {
    printf "%s: median %.3f, quartiles %.3f-%.3f (%d pairs)\n", what, v[int((NR + 1) / 2)],
      v[int(NR / 4) + 1], v[int(3 * NR / 4) + 1], NR }'
}
what=${fastest_of:+fastest }
awk '{ print $2 / $1 }' "$pairs" | quartiles "${what}after / ${what}before"
awk '{ print $1 }' "$pairs" | quartiles "before${fastest_of:+, fastest}"
awk '{ print $2 }' "$pairs" | quartiles "after${fastest_of:+, fastest}"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
