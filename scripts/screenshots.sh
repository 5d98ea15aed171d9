#!/usr/bin/env bash
# Builds KELM.AHP (installing what is missing) and remakes the README's pictures of the
# analysis window, the matrix editor and the hierarchy builder in docs/images, on a virtual
# X server. The programs run from a copy of the build's program folder at a short path, so
# that the pictures show that path rather than wherever the build happens to live.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build_dir="${KELM_BUILD_DIR:-build}"
program="${TMPDIR:-/tmp}/KELM.AHP"
if [ -e "$program" ]; then
    echo "screenshots.sh: $program is in the way; remove it and run again" >&2
    exit 1
fi
trap 'rm -rf "$program"' EXIT
cp -r "$build_dir/bin" "$program"
out="$(pwd)/docs/images"
for shooter in kelm-screenshots kelm-editor-screenshots; do
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$program/$shooter" "$out"
done
