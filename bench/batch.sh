#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The batch benchmark: kelm-cli batch on random order-9 matrix files with one job and with
# every core, side by side in one hyperfine run with the numpy yardstick (batch_numpy.py, the
# same job in one Python process), then the throughputs, their ratios and the peak memory
# for a tenth and for all of the files. scripts/bench.sh runs it after the suite; by hand:
#
#   bench/batch.sh BIN_DIR      (BIN_DIR holds kelm-cli and kelm-bench; python3-numpy needed)
#
#   KELM_BENCH_BATCH_FILES  number of files (default 10000)
#   KELM_BENCH_BATCH_RUNS   hyperfine runs of each command (default 5)
set -euo pipefail

bin="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
files="${KELM_BENCH_BATCH_FILES:-10000}"
runs="${KELM_BENCH_BATCH_RUNS:-5}"
cores="$(nproc)"
python=/usr/bin/python3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One thread for numpy's LAPACK as for ALGLIB: one process, one core.
export OPENBLAS_NUM_THREADS=1
"$bin/kelm-bench" --write-batch="$work/in" "$files"
"$bin/kelm-bench" --write-batch="$work/tenth" "$((files / 10))"

hyperfine -N --warmup 1 --runs "$runs" --output=null --style none \
    --export-json "$work/batch.json" \
    "$bin/kelm-cli batch --jobs=1 $work/in" \
    "$bin/kelm-cli batch --jobs=$cores $work/in" \
    "$python $here/batch_numpy.py $work/in" >/dev/null

median() { jq -r ".results[$1].median" "$work/batch.json"; }
one="$(median 0)"
all="$(median 1)"
script="$(median 2)"

# Median peak resident set size of three runs, in MiB.
peak() {
    for _ in 1 2 3; do
        /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1
        cat "$work/rss"
    done | sort -n | sed -n 2p | awk '{printf "%.1f MiB", $1 / 1024}'
}

row() { # NAME SECONDS MEMORY...
    awk -v name="$1" -v s="$2" -v n="$files" -v mem="$3" \
        'BEGIN { printf "| %s | %.3f s | %.0f | %s |\n", name, s, n / s, mem }'
}

echo "Batch of $files order-9 files, $cores processors (medians of $runs runs):"
echo
echo "| Command | Median | Files per second | Peak memory (tenth / all files) |"
echo "|---|---:|---:|---:|"
row "kelm-cli batch --jobs=1" "$one" \
    "$(peak "$bin/kelm-cli" batch --jobs=1 "$work/tenth") / $(peak "$bin/kelm-cli" batch --jobs=1 "$work/in")"
row "kelm-cli batch --jobs=$cores" "$all" \
    "$(peak "$bin/kelm-cli" batch --jobs="$cores" "$work/tenth") / $(peak "$bin/kelm-cli" batch --jobs="$cores" "$work/in")"
row "numpy script (python3-numpy)" "$script" \
    "$(peak "$python" "$here/batch_numpy.py" "$work/tenth") / $(peak "$python" "$here/batch_numpy.py" "$work/in")"
echo
awk -v one="$one" -v all="$all" -v script="$script" -v cores="$cores" 'BEGIN {
    used = cores < 8 ? cores : 8
    printf "One job against the script: %.1fx its throughput (target 3x)\n", script / one
    printf "All %d cores against one job: %.1fx, %.2f of %d x one job (target 0.7 of min(cores, 8))\n",
        cores, one / all, one / all / used, used
}'
