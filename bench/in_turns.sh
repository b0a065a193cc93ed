#!/usr/bin/env bash
# Times two or more builds of a benchmark executable against each other on a shared machine:
# runs each in turn, ROUNDS times, FILTER's benchmarks with five repetitions a run, and prints
# for each executable and benchmark the minimum, first quartile and median of all its
# repetitions (in the benchmark's own unit). Taking turns spreads whatever else the machine
# is doing over every executable alike; the first quartile is the figure least moved by it.
#   bench/in_turns.sh ROUNDS FILTER EXECUTABLE...
# e.g. bench/in_turns.sh 3 'BM_LevelBuild|BM_LevelTeardown' /tmp/before/bench_level_build \
#        build/release/bin/bench_level_build
set -euo pipefail
rounds=$1
filter=$2
shift 2
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$rounds"); do
  for index in $(seq "$#"); do
    executable=${!index}
    "$executable" --benchmark_filter="$filter" --benchmark_repetitions=5 --benchmark_format=csv \
      2>/dev/null | grep '^"BM' | grep -Ev '_(mean|median|stddev|cv)"|_BigO|_RMS' |
      awk -F, -v who="$index" '{ gsub(/"/, "", $1); print who, $1, $3 }' >>"$runs"
  done
done

for index in $(seq "$#"); do
  awk -v who="$index" '$1 == who { print $2 }' "$runs" | sort -u | while read -r name; do
    awk -v who="$index" -v name="$name" '$1 == who && $2 == name { print $3 }' "$runs" |
      sort -g |
      awk -v executable="${!index}" -v name="$name" '{ times[NR] = $1 } END {
        printf "%s %s: n=%d min %.3f q1 %.3f median %.3f\n", executable, name, NR, times[1],
          times[int(NR / 4) + 1], times[int((NR + 1) / 2)] }'
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
