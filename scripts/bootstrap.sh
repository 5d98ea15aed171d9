#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (only what is missing), fetches
# Debian's source of ALGLIB into .cache/ (scripts/alglib-source.sh), then configures and builds
# KELM.AHP into build/ with ALGLIB built in. Without the source (no network) it says so and
# builds with the system's libalglib: the same results, only a slower start-up.
#
#   KELM_BUILD_DIR           the build folder (default build)
#   KELM_BUILD_TYPE          the CMake build type (default RelWithDebInfo)
#   KELM_ALGLIB_SOURCE_DIR   where ALGLIB's source goes (default .cache/alglib-3.19.0-1);
#                            empty: the system's libalglib, nothing fetched
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
# The benchmark packages are not here: they switch the system's BLAS and LAPACK
# alternatives, so only scripts/bench.sh installs them.
# Qt Charts' CMake package needs Qt OpenGL's, which Debian ships in libqt6opengl6-dev.
# python3-html5lib: the tests validate the HTML report with it.
install_missing cmake ninja-build g++ qt6-base-dev qt6-translations-l10n qt6-charts-dev \
    libqt6opengl6-dev qt6-svg-dev libalglib-dev fonts-liberation xvfb xauth desktop-file-utils \
    python3-html5lib dpkg-dev

alglib_dir="${KELM_ALGLIB_SOURCE_DIR-.cache/alglib-3.19.0-1}"
if [ -n "$alglib_dir" ]; then
    # Its messages on stdout pass; of its errors only the last line, its reason, is shown.
    # (fd 3 is opened around the assignment: a redirection on the assignment itself would
    # only be made after the substitution had run.)
    if ! { error="$(scripts/alglib-source.sh "$alglib_dir" 2>&1 >&3)"; } 3>&1; then
        echo "bootstrap.sh: $(tail -n 1 <<<"$error" | sed 's/^alglib-source.sh: //');" \
            "building with the system's libalglib (same results, slower start-up)" >&2
        alglib_dir=""
    else
        alglib_dir="$(cd "$alglib_dir" && pwd)"
    fi
fi

build_dir="${KELM_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${KELM_BUILD_TYPE:-RelWithDebInfo}" \
    -DKELM_ALGLIB_SOURCE_DIR="$alglib_dir" "$@"
cmake --build "$build_dir" --parallel
