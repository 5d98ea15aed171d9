#!/usr/bin/env bash
# Builds KELM.AHP (installing what is missing) and remakes the README's pictures of the
# analysis window, the matrix editor and the hierarchy builder in docs/images, on a virtual
# X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build_dir="${KELM_BUILD_DIR:-build}"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build_dir/bin/kelm-screenshots" docs/images
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build_dir/bin/kelm-editor-screenshots" docs/images
