#!/usr/bin/env bash
# Robustness checks: the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), then every libFuzzer target for a bounded time (build-fuzz, clang) on a
# scratch copy of its seed corpus. Installs what is missing. Exits non-zero on any failure.
#
#   FUZZ_SECONDS  run time of each fuzz target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

fuzz_seconds="${FUZZ_SECONDS:-60}"
jobs="$(nproc)"

source scripts/packages.sh
install_missing clang libclang-rt-14-dev

echo "== sanitizer build and test suite (build-asan)"
KELM_BUILD_DIR=build-asan scripts/bootstrap.sh -DKELM_SANITIZE=ON
ASAN_OPTIONS="detect_leaks=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 900

echo "== fuzz targets (build-fuzz)"
# ALGLIB as in the sanitizer build (built from its source when bootstrap.sh could fetch it).
alglib_dir="$(sed -n 's/^KELM_ALGLIB_SOURCE_DIR:PATH=//p' build-asan/CMakeCache.txt)"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELM_FUZZ=ON -DBUILD_TESTING=OFF -DKELM_ALGLIB_SOURCE_DIR="$alglib_dir"
targets=(fuzz_matrix_command fuzz_scramble fuzz_number_format)
cmake --build build-fuzz --parallel "$jobs" --target "${targets[@]}"

declare -A max_len=([fuzz_matrix_command]=16384 [fuzz_scramble]=8192 [fuzz_number_format]=16)
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=()
for t in "${targets[@]}"; do
    # The repository's corpus is only read: libFuzzer adds what it finds to the scratch copy.
    mkdir -p "$scratch/$t/artifacts"
    cp -r "fuzz/corpus/$t" "$scratch/$t/corpus"
    echo "== $t for ${fuzz_seconds} s"
    if ! (cd "$scratch/$t" && TMPDIR="$scratch/$t" "$root/build-fuzz/fuzz/$t" \
            -max_total_time="$fuzz_seconds" -max_len="${max_len[$t]}" -rss_limit_mb=2048 \
            -timeout=25 -print_final_stats=1 -artifact_prefix="$scratch/$t/artifacts/" \
            corpus > "$scratch/$t/log" 2>&1); then
        failed+=("$t")
        tail -n 60 "$scratch/$t/log"
        for a in "$scratch/$t/artifacts"/*; do
            [ -e "$a" ] && { echo "-- input $a:"; od -A d -c "$a" | head -n 40; }
        done
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE' "$scratch/$t/log" || tail -n 3 "$scratch/$t/log"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "robustness: fuzz targets failed: ${failed[*]}" >&2
    exit 1
fi
echo "robustness: all passed"
