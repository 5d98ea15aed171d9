#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Per order-9 file in process, and the start-up of kelm-cli, each as a ratio taken in one run
# on one pinned processor with the load logged (the figures of a shared machine move with its
# load; the ratios much less). scripts/bench.sh runs it after the suite; by hand:
#
#   bench/perfile.sh BIN_DIR    (BIN_DIR holds kelm-bench, kelm-cli, kelm-core-probe and
#                                kelm-core-alglib-probe; python3 and jq needed)
#
#   KELM_BENCH_CPU      the processor to pin to (default: the last one this process may use)
#   KELM_BENCH_ROUNDS   rounds of the in-process benchmarks, the least of each kept (default 5)
#   KELM_BENCH_STARTS   rounds of the start-up commands (default 300)
#
# Per file: the suite's Batch/* benchmarks in one kelm-bench run, each the least of its
# repetitions: reading beside its floor (open, read and close alone), the JSON line, and
# read to JSON line beside the decomposition alone (ComputePriorities/ALGLIB/9).
# Start-up: kelm-cli matrix of an order-9 file, a bare QCoreApplication (kelm-core-probe) and
# the same bare program holding ALGLIB as kelm-cli does (kelm-core-alglib-probe: built in, or
# Debian's shared library when the build fell back to it), run in turns by
# bench/interleaved.py (one run of each a round, so that the virtual machine's drifts of
# speed fall on all three alike), medians and minima; with valgrind, the instructions each
# executes.
set -euo pipefail

bin="$(cd "$1" && pwd)"
cpu="${KELM_BENCH_CPU:-$(taskset -cp $$ | sed 's/.*[,-]//')}"
rounds="${KELM_BENCH_ROUNDS:-5}"
starts="${KELM_BENCH_STARTS:-300}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pin=(taskset -c "$cpu")
load() { cut -d' ' -f1 /proc/loadavg; }
# words WORD...: the words quoted as one command line for interleaved.py.
words() { printf '%q ' "$@"; }

"$bin/kelm-bench" --write-samples="$work" >/dev/null

echo "Per order-9 file on processor $cpu of $(nproc), load average $(load) at the start"
"${pin[@]}" "$bin/kelm-bench" --benchmark_filter='^Batch/|^ComputePriorities/ALGLIB/9$' \
    --benchmark_repetitions="$rounds" --benchmark_min_time=0.2 --benchmark_color=false \
    --benchmark_out="$work/perfile.json" --benchmark_out_format=json >/dev/null 2>&1
jq -r --arg load "$(load)" '
    [.benchmarks[] | select(.run_type == "iteration")]
    | group_by(.name) | map({key: .[0].name, value: (map(.real_time) | min)}) | from_entries
    | . as $t
    | def us(x): (x * 100 | round / 100 | tostring) + " us";
      def ratio(a; b): (a / b * 100 | round / 100 | tostring) + "x";
    "| Reading (Batch/Read/9) | \(us($t["Batch/Read/9"])) | 4 us |",
    "| Its floor: open, read, close alone (Batch/OpenReadClose/9) | \(us($t["Batch/OpenReadClose/9"])) | |",
    "| The JSON line (Batch/Json/9) | \(us($t["Batch/Json/9"])) | 3 us |",
    "| Read to JSON line (Batch/ReadToJson/9) | \(us($t["Batch/ReadToJson/9"])) | 30 us |",
    "| The decomposition alone (ComputePriorities/ALGLIB/9) | \(us($t["ComputePriorities/ALGLIB/9"])) | |",
    "",
    "Reading over its floor: \(us($t["Batch/Read/9"] - $t["Batch/OpenReadClose/9"])); read to JSON over the decomposition: \(ratio($t["Batch/ReadToJson/9"]; $t["ComputePriorities/ALGLIB/9"])) (load average \($load) at the end)"
' "$work/perfile.json"

if readelf -d "$bin/kelm-core-alglib-probe" | grep -q 'libalglib'; then
    alglib="linked with Debian's libalglib.so"
else
    alglib="with ALGLIB built in"
fi
echo
echo "Start-up on processor $cpu, load average $(load) at the start"
"${pin[@]}" python3 "$(dirname "$0")/interleaved.py" "$starts" "$(words "$bin/kelm-core-probe")" \
    "$(words "$bin/kelm-core-alglib-probe")" "$(words "$bin/kelm-cli" matrix "$work/m9.cry")" \
    >"$work/startup.json"
jq -r --arg load "$(load)" --arg alglib "$alglib" '
    .results as $r
    | def ms(x): (x * 10000 | round / 10 | tostring) + " ms";
      def ratio(a; b): (a / b * 100 | round / 100 | tostring) + "x";
    "| bare QCoreApplication | \(ms($r[0].median)) | \(ms($r[0].min)) | 1 |",
    "| the same, \($alglib) | \(ms($r[1].median)) | \(ms($r[1].min)) | \(ratio($r[1].median; $r[0].median)) |",
    "| kelm-cli matrix, 9x9 | \(ms($r[2].median)) | \(ms($r[2].min)) | \(ratio($r[2].median; $r[0].median)) (target 1.2) |",
    "",
    "(median, minimum, median over the bare program; load average \($load) at the end)"
' "$work/startup.json"

if command -v valgrind >/dev/null; then
    # Instructions do not move with the load: the same comparison by valgrind's count.
    instructions() {
        valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" 2>&1 >/dev/null |
            sed -n 's/.*Collected : //p'
    }
    bare="$(instructions "$bin/kelm-core-probe")"
    probe="$(instructions "$bin/kelm-core-alglib-probe")"
    cli="$(instructions "$bin/kelm-cli" matrix "$work/m9.cry")"
    awk -v b="$bare" -v a="$probe" -v c="$cli" -v form="$alglib" 'BEGIN {
        printf "Instructions: bare %.2f M, %s %.2f M (%.2fx), kelm-cli matrix %.2f M (%.2fx)\n",
            b / 1e6, form, a / 1e6, a / b, c / 1e6, c / b }'
fi
