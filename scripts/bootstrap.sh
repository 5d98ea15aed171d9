#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (only what is missing), then
# configures and builds KELM.AHP into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
install_missing cmake ninja-build g++ qt6-base-dev libalglib-dev fonts-liberation xvfb xauth libbenchmark-dev liblapacke-dev libopenblas-dev

build_dir="${KELM_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${KELM_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build_dir" --parallel
