#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The large inputs, each against its target and on pinned processors, with the load average
# logged: kelm-cli diagnose of random order-100 and order-200 matrices on eight processors
# and with --all-values at order 50 (whole process, hyperfine), and Matrix > Detailed of
# order 820 in the window without the decomposition (the suite's
# WindowMatrixDetailedWithoutEigen/820, offscreen, on one processor's worth of the same eight).
# Least times are the figures: the runs least disturbed by others. By hand:
#
#   bench/large.sh BIN_DIR      (BIN_DIR holds kelm-cli and kelm-bench)
#
#   KELM_BENCH_CORES        the processors (default 0-7)
#   KELM_BENCH_LARGE_RUNS   hyperfine runs of each diagnosis (default 3)
set -euo pipefail

bin="$(cd "$1" && pwd)"
cores="${KELM_BENCH_CORES:-0-7}"
runs="${KELM_BENCH_LARGE_RUNS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bin/kelm-bench" --write-samples="$work" >/dev/null

echo "On processors $cores of $(nproc); load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo
echo "| What | Least | Median | Target | Least / target |"
echo "|---|---:|---:|---:|---:|"
# row NAME TARGET_SECONDS COMMAND...: one hyperfine run, its least and median times.
row() {
    local name="$1" target="$2"
    shift 2
    hyperfine -N --warmup 1 --runs "$runs" --output=null --style none \
        --export-json "$work/large.json" "taskset -c $cores $*" >/dev/null
    jq -r --arg name "$name" --argjson target "$target" '.results[0] |
        "| \($name) | \(.min * 1000 | round) ms | \(.median * 1000 | round) ms | \($target * 1000) ms | \(.min / $target * 100 | round / 100) |"' \
        "$work/large.json"
}
row "kelm-cli diagnose, order 100" 3 "$bin/kelm-cli" diagnose "$work/m100.cry"
row "kelm-cli diagnose, order 200" 60 "$bin/kelm-cli" diagnose "$work/m200.cry"
row "kelm-cli diagnose --all-values, order 50" 3 "$bin/kelm-cli" diagnose --all-values "$work/m50.cry"

# The window: five repetitions, the least.
QT_QPA_PLATFORM=offscreen taskset -c "$cores" "$bin/kelm-bench" \
    --benchmark_filter='^WindowMatrixDetailedWithoutEigen/820$' --benchmark_repetitions=5 \
    --benchmark_min_time=0.05 --benchmark_out="$work/pane.json" --benchmark_out_format=json \
    >/dev/null 2>&1
jq -r '[.benchmarks[] | select(.run_type == "iteration") | .real_time] as $t |
    ($t | min) as $least | ($t | sort | .[(length / 2 | floor)]) as $median |
    "| Matrix > Detailed of order 820 in the window, without the decomposition | \($least | round) ms | \($median | round) ms | 180 ms | \($least / 180 * 100 | round / 100) |"' \
    "$work/pane.json"
echo
echo "Load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
