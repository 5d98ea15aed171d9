#!/usr/bin/env bash
# Builds KELM.AHP in Release into build-bench/ (installing what is missing) and measures it:
# the benchmark suite, closing with its table of medians and the ALGLIB/LAPACK ratio per
# order, then the whole-process figures: kelm-cli matrix on a 9x9 file and the window's
# start-up to its first frame, timed by hyperfine, with peak memory from /usr/bin/time -v;
# then the per-file pieces and kelm-cli's start-up as ratios (bench/perfile.sh); then the
# batch benchmark (bench/batch.sh) beside its numpy yardstick; the large inputs against
# their targets (bench/large.sh: diagnose, the order-820 report in the window); last the
# group benchmarks (bench/group.sh).
#
#   KELM_BENCH_REPETITIONS  repetitions of every benchmark, medians reported (default 5)
#   KELM_BENCH_FILTER       a --benchmark_filter regular expression (default: all)
#   KELM_BENCH_RUNS         runs of every whole-process command (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
install_missing hyperfine time jq libbenchmark-dev liblapacke-dev libopenblas-dev python3-numpy

build_dir="${KELM_BENCH_BUILD_DIR:-build-bench}"
KELM_BUILD_DIR="$build_dir" KELM_BUILD_TYPE=Release scripts/bootstrap.sh -DKELM_BENCHMARKS=ON
bin="$build_dir/bin"
if [ ! -x "$bin/kelm-bench" ]; then
    echo "bench.sh: kelm-bench was not built (see the CMake output above)" >&2
    exit 1
fi

# ALGLIB runs on one thread; so does OpenBLAS here, for a fair ratio.
export OPENBLAS_NUM_THREADS=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== Benchmark suite"
"$bin/kelm-bench" --benchmark_repetitions="${KELM_BENCH_REPETITIONS:-5}" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_filter="${KELM_BENCH_FILTER:-.}" --benchmark_color=false

echo
echo "== Whole process"
"$bin/kelm-bench" --write-samples="$work"
runs="${KELM_BENCH_RUNS:-30}"

# Median peak resident set size (/usr/bin/time's maximum RSS) of five runs, in MiB.
peak_memory() {
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1
        cat "$work/rss"
    done | sort -n | sed -n 3p | awk '{printf "%.1f MiB", $1 / 1024}'
}

rows=()
# measure NAME RUNS COMMAND...: hyperfine's median, mean and deviation, and the peak memory.
measure() {
    local name="$1" count="$2"
    shift 2
    local json="$work/hyperfine.json"
    hyperfine -N --warmup 3 --runs "$count" --export-json "$json" --style none "$*" >/dev/null
    local times
    times="$(jq -r '.results[0] | "\(.median * 1000 | . * 10 | round / 10) ms | \(.mean * 1000 | . * 10 | round / 10) ± \(.stddev * 1000 | . * 10 | round / 10) ms"' "$json")"
    rows+=("| $name | $times | $(peak_memory "$@") |")
}

measure "kelm-cli matrix, 9x9, Summary" "$runs" "$bin/kelm-cli" matrix "$work/m9.cry"
measure "kelm-cli matrix, 9x9, Detailed" "$runs" "$bin/kelm-cli" matrix --detailed "$work/m9.cry"
measure "kelm-cli hierarchy, 9x15, Detailed" "$runs" "$bin/kelm-cli" hierarchy --detailed "$work/h9x15"
measure "kelm-cli methods, 15x15" "$runs" "$bin/kelm-cli" methods "$work/m15.cry"
measure "kelm-cli diagnose, 15x15" "$runs" "$bin/kelm-cli" diagnose "$work/m15.cry"
measure "kelm-cli diagnose --all-values, 15x15" "$runs" "$bin/kelm-cli" diagnose --all-values \
    "$work/m15.cry"
measure "kelm-cli sensitivity --curves, 9x15" "$runs" "$bin/kelm-cli" sensitivity --curves "$work/h9x15"
measure "kelm-cli sensitivity --curves --format=json, 9x15" "$runs" "$bin/kelm-cli" sensitivity \
    --curves --format=json "$work/h9x15"
measure "kelm-cli tree --mode=all --copy-test, depth 4, 40 leaves x 15" "$runs" "$bin/kelm-cli" \
    tree --mode=all --copy-test "$work/t40x15"
measure "kelm-cli sensitivity, every node of that tree" "$runs" "$bin/kelm-cli" sensitivity \
    "$work/t40x15"
measure "kelm-cli matrix, 820x820, Detailed" 3 "$bin/kelm-cli" matrix --detailed "$work/m820.cry"
QT_QPA_PLATFORM=offscreen measure "window start-up to first frame, offscreen" "$runs" \
    "$bin/kelm-startup-probe"
if command -v xvfb-run >/dev/null; then
    # The X server and the measurement share one xvfb-run, so its start-up is not timed.
    xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb bash -c '
        json="$1/xvfb.json"
        hyperfine -N --warmup 3 --runs "$2" --export-json "$json" --style none "$3" >/dev/null
        jq -r ".results[0] | \"\(.median * 1000 | . * 10 | round / 10) ms | \(.mean * 1000 | . * 10 | round / 10) ± \(.stddev * 1000 | . * 10 | round / 10) ms\"" "$json" >"$1/xvfb.txt"
        for _ in 1 2 3 4 5; do
            /usr/bin/time -f "%M" -o "$1/rss" "$3" >/dev/null 2>&1
            cat "$1/rss"
        done | sort -n | sed -n 3p | awk "{printf \"%.1f MiB\", \$1 / 1024}" >>"$1/xvfb.mem"
    ' bash "$work" "$runs" "$bin/kelm-startup-probe"
    rows+=("| window start-up to first frame, X server (Xvfb) | $(cat "$work/xvfb.txt") | $(cat "$work/xvfb.mem") |")
fi

echo
echo "| Command | Median | Mean ± σ | Peak memory |"
echo "|---|---:|---:|---:|"
printf '%s\n' "${rows[@]}"

echo
echo "== Per file and start-up"
bench/perfile.sh "$bin"

echo
echo "== Batch"
bench/batch.sh "$bin"

echo
echo "== Diagnose and the order-820 report in the window"
bench/large.sh "$bin"

echo
echo "== Group"
bench/group.sh "$bin"
