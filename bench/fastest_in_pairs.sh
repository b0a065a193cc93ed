#!/usr/bin/env bash
# Like in_pairs.sh, but each run of a pair is ten short repetitions of which only the fastest
# counts: on a host whose speed swings within a second, the fastest repetition is the one the
# neighbours disturbed least, and it holds still better than a run's mean. Prints the median
# and quartiles of the ratio of the two fastest times of each pair.
#   bench/fastest_in_pairs.sh ROUNDS FILTER BEFORE AFTER
# e.g. bench/fastest_in_pairs.sh 20 'BM_LevelBuild/1000$' /tmp/before/bench_level_build \
#        build/release/bin/bench_level_build
set -euo pipefail
FASTEST_OF=10 exec bash "$(dirname "$0")/in_pairs.sh" "$@"
