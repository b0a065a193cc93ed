#!/usr/bin/env bash
# Like in_pairs.sh, but each run of a pair is ten short repetitions of which only the fastest
# counts: on a host whose speed swings within a second, the fastest repetition is the one the
# neighbours disturbed least, and it holds still better than a run's mean. Prints the median
# and quartiles of the ratio of the two fastest times of each pair.
#   bench/fastest_in_pairs.sh ROUNDS FILTER BEFORE AFTER
# e.g. bench/fastest_in_pairs.sh 20 'BM_LevelBuild/1000$' /tmp/before/bench_level_build \
#        build/release/bin/bench_level_build
set -euo pipefail
rounds=$1
filter=$2
before=$3
after=$4
pairs=$(mktemp)
trap 'rm -f "$pairs"' EXIT

fastest() {
  "$1" --benchmark_filter="$filter" --benchmark_repetitions=10 --benchmark_min_time=0.05 \
    --benchmark_format=csv 2>/dev/null | grep '^"BM' |
    grep -Ev '_mean|_median|_stddev|_cv|_BigO|_RMS' | cut -d, -f4 | sort -g | head -1
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  if ((round % 2)); then
    first=$(fastest "$before")
    second=$(fastest "$after")
  else
    second=$(fastest "$after")
    first=$(fastest "$before")
  fi
  echo "$first $second" >>"$pairs"
done

quartiles() {
  sort -g | awk -v what="$1" '{ v[NR] = $1 } END {
    printf "%s: median %.3f, quartiles %.3f-%.3f (%d pairs)\n", what, v[int((NR + 1) / 2)],
      v[int(NR / 4) + 1], v[int(3 * NR / 4) + 1], NR }'
}
awk '{ print $2 / $1 }' "$pairs" | quartiles "fastest after / fastest before"
awk '{ print $1 }' "$pairs" | quartiles "before, fastest"
awk '{ print $2 }' "$pairs" | quartiles "after, fastest"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
