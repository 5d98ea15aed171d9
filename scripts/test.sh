#!/usr/bin/env bash
# Builds KELM.AHP (installing what is missing) and runs every test: all of them offscreen,
# then the window tests once more on a real X server under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build_dir="${KELM_BUILD_DIR:-build}"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build_dir" --output-on-failure -L ui
