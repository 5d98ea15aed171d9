#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (only what is missing), then
# configures and builds KELM.AHP into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
# The benchmark packages are not here: they switch the system's BLAS and LAPACK
# alternatives, so only scripts/bench.sh installs them.
# Qt Charts' CMake package needs Qt OpenGL's, which Debian ships in libqt6opengl6-dev.
# python3-html5lib: the tests validate the HTML report with it.
install_missing cmake ninja-build g++ qt6-base-dev qt6-translations-l10n qt6-charts-dev \
    libqt6opengl6-dev qt6-svg-dev libalglib-dev fonts-liberation xvfb xauth desktop-file-utils \
    python3-html5lib

build_dir="${KELM_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${KELM_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build_dir" --parallel
