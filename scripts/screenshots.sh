#!/usr/bin/env bash
# Builds KELM.AHP (installing what is missing) and remakes the README's pictures of the
# analysis window, the tree window, the matrix editor (with its verbal entry and the
# questionnaire), the hierarchy builder and the HTML report in docs/images, on a virtual X
# server. Every window is shown at the size it opens at: the programs keep their settings in
# a scratch folder, so no size the user left is used. The report is shown by Chromium
# (installed when missing) at the analysis window's size. The programs run from a copy of the
# build's program folder at a short path, so that the pictures show that path rather than
# wherever the build happens to live.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build_dir="${KELM_BUILD_DIR:-build}"
program="${TMPDIR:-/tmp}/KELM.AHP"
if [ -e "$program" ]; then
    echo "screenshots.sh: $program is in the way; remove it and run again" >&2
    exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$program" "$scratch"' EXIT
cp -r "$build_dir/bin" "$program"
out="$(pwd)/docs/images"
for shooter in kelm-screenshots kelm-editor-screenshots; do
    XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$program/$shooter" "$out"
done

# The report of the Car sample as a browser shows it.
source scripts/packages.sh
install_missing chromium
"$program/kelm-cli" report --output="$scratch/Car.html" "$program/Data/Car"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$scratch/chromium" \
    --window-size=980,720 --screenshot="$out/report.png" "file://$scratch/Car.html" 2>/dev/null
echo "$out/report.png"
