#!/usr/bin/env bash
# Each channel's push against the plain loop over std::vector<std::function> with the same
# handler body and subscriber count: prints the ratio (channel / loop) at 1, 10, 100 and 1,000
# subscribers, median and range over REPS repetitions, whether it is within the 1.2 goal
# (which holds from 10 subscribers), and whether it is at or under libsigc++'s ratio against
# the same loop. The benchmarks time the two in alternating batches on one
# core (`*AgainstPlainLoop` in bench/framework_channels.cpp), and the repetitions run in random
# order. Run from the repository root after `cmake --build --preset release`.
#   CORE   the core to pin to (default: the last one)
#   REPS   repetitions of each benchmark (default 15)
#   BIN    the folder of the benchmark executables (default build/release/bin)
set -euo pipefail
REPS=${REPS:-15}
CORE=${CORE:-$(($(nproc) - 1))}
BIN=${BIN:-build/release/bin}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), core $CORE, $REPS repetitions"
taskset -c "$CORE" "$BIN/bench_framework_channels" --benchmark_filter='AgainstPlainLoop' \
    --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 --benchmark_format=json --benchmark_out="$out" > /dev/null

python3 - "$out" <<'EOF'
import json
import statistics
import sys

runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        runs.setdefault(b["run_name"], []).append(b)

def median_of(name, key):
    reps = runs.get(name)
    return statistics.median(r[key] for r in reps) if reps else None

print(f"{'channel':<8} {'subs':>5} {'ratio':>6} {'range':>13} {'channel ns':>11} {'loop ns':>9}"
      f" {'sigc':>6}  goal")
for channel in ("Trigger", "Event", "Subject", "Sigc"):
    for count in (1, 10, 100, 1000):
        reps = runs.get(f"{channel}AgainstPlainLoop/{count}")
        if not reps:
            continue
        ratios = [r["ratio"] for r in reps]
        ratio = statistics.median(ratios)
        channel_ns = statistics.median(r["channel_ns"] for r in reps)
        loop_ns = statistics.median(r["loop_ns"] for r in reps)
        # libsigc++'s own ratio against the same floor: a channel meets the second goal when its
        # ratio is at or under that one.
        sigc = median_of(f"SigcAgainstPlainLoop/{count}", "ratio")
        if channel == "Sigc":
            goal = "(libsigc++)"
        else:
            within = "-" if count < 10 else ("met" if ratio <= 1.2 else "NOT met")
            under = "-" if sigc is None else ("met" if ratio <= sigc else "NOT met")
            goal = f"loop {within}, sigc {under}"
        spread = f"{min(ratios):.2f}-{max(ratios):.2f}"
        sigc_text = "-" if sigc is None else f"{sigc:.2f}"
        print(f"{channel:<8} {count:>5} {ratio:>6.2f} {spread:>13} {channel_ns:>11.1f} "
              f"{loop_ns:>9.1f} {sigc_text:>6}  {goal}")
EOF
