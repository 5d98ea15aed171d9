#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The batch benchmark, its commands run in turns per size so that the ratios compare like with
# like: kelm-cli batch on random order-9 matrix files with one job, with eight jobs and as
# eight independent one-job processes on eighths of the files, beside the numpy yardsticks
# (batch_numpy.py: one eig per matrix, and --stacked: one eig per order). Then the ratios,
# and the peak memory of eight jobs. scripts/bench.sh runs it after the suite; by hand:
#
#   bench/batch.sh BIN_DIR      (BIN_DIR holds kelm-cli and kelm-bench; python3-numpy needed)
#
#   KELM_BENCH_BATCH_SIZES  numbers of files (default "2000 10000 50000")
#   KELM_BENCH_BATCH_RUNS   rounds, a run of each command a round (default 7)
#   KELM_BENCH_CORES        the processors every command is pinned to (taskset; default 0-7),
#                           so that one job, eight jobs and eight processes share the same
#                           eight on a machine that others use too
#
# The ratios are of the least times of the runs (the runs least disturbed by others), the
# medians shown beside them; the load average is logged before and after each size.
set -euo pipefail

bin="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
sizes="${KELM_BENCH_BATCH_SIZES:-2000 10000 50000}"
runs="${KELM_BENCH_BATCH_RUNS:-7}"
python=/usr/bin/python3
cores="${KELM_BENCH_CORES:-0-7}"
pin=(taskset -c "$cores")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# words WORD...: the words quoted as one command line for interleaved.py (and for bash -c), so
# that a folder with blanks or quotes in its name stays one argument.
words() { printf '%q ' "$@"; }

# One thread for numpy's LAPACK as for ALGLIB: one process, one core. The OpenBLAS kernel
# settings of this machine slow a current numpy: they are left out of its commands alone.
export OPENBLAS_NUM_THREADS=1
numpy=(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$python" "$here/batch_numpy.py")

echo "Batch of order-9 files on $(nproc) processors, load average $(cut -d' ' -f1 /proc/loadavg) at the start"
for files in $sizes; do
    dir="$work/in$files"
    "$bin/kelm-bench" --write-batch="$dir" "$files" >/dev/null
    # Eighths of the files, as hard links, for the independent processes.
    "$python" -c '
import os, sys
d = sys.argv[1]
for k, name in enumerate(sorted(os.listdir(d))):
    os.makedirs("%s.part%d" % (d, k % 8), exist_ok=True)
    os.link(os.path.join(d, name), "%s.part%d/%s" % (d, k % 8, name))
' "$dir"
    eight="for k in 0 1 2 3 4 5 6 7; do $(words "$bin/kelm-cli" batch --jobs=1)$(printf %q "$dir").part\$k >/dev/null & done; wait"
    commands=("$(words "$bin/kelm-cli" batch --jobs=1 "$dir")" "$(words "$bin/kelm-cli" batch --jobs=8 "$dir")")
    names=("kelm-cli batch --jobs=1" "kelm-cli batch --jobs=8")
    if [ "$files" -le 10000 ]; then
        commands+=("$(words "${numpy[@]}" "$dir")" "$(words "${numpy[@]}" --stacked "$dir")")
        names+=("numpy, one eig per matrix" "numpy, stacked")
    fi
    pinned=()
    for command in "${commands[@]}"; do
        pinned+=("$(words "${pin[@]}")$command")
    done
    load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
    # In turns, one run of each command a round: the machine's drifts of speed fall on all.
    python3 "$here/interleaved.py" --warmup=1 "$runs" "${pinned[@]}" \
        "$(words "${pin[@]}" bash -c "$eight")" >"$work/batch.json"
    echo
    echo "$files files ($runs runs on processors $cores; load average $load_before before," \
        "$(cut -d' ' -f1-3 /proc/loadavg) after):"
    echo
    echo "| Command | Least | Median | Files per second (least) |"
    echo "|---|---:|---:|---:|"
    for k in "${!names[@]}"; do
        jq -r --arg name "${names[$k]}" --argjson n "$files" --argjson k "$k" \
            '.results[$k] | "| \($name) | \(.min * 1000 | round) ms | \(.median * 1000 | round) ms | \($n / .min | round) |"' \
            "$work/batch.json"
    done
    last=${#names[@]}
    jq -r --argjson n "$files" --argjson k "$last" \
        '.results[$k] | "| eight kelm-cli batch --jobs=1 on eighths | \(.min * 1000 | round) ms | \(.median * 1000 | round) ms | \($n / .min | round) |"' \
        "$work/batch.json"
    jq -r --argjson last "$last" '
        def m(k): .results[k].min;
        "\nEight jobs: \(m(0) / m(1) * 100 | round / 100)x one job; eight processes: \(m(0) / m($last) * 100 | round / 100)x; their ratio \(m($last) / m(1) * 100 | round / 100) (target 0.9)",
        (if $last > 2 then "One job against numpy: \(m(2) / m(0) * 10 | round / 10)x the per-matrix loop (target 3), \(m(3) / m(0) * 10 | round / 10)x the stacked one (target 2.5)" else empty end)' \
        "$work/batch.json"
    peak="$( { /usr/bin/time -f '%M' "${pin[@]}" "$bin/kelm-cli" batch --jobs=8 "$dir" >/dev/null; } 2>&1 | tail -1)"
    awk -v kb="$peak" 'BEGIN { printf "Peak memory of --jobs=8: %.1f MiB (target under 32 MB at 50,000)\n", kb / 1024 }'
    rm -rf "$dir" "$dir".part*
done
