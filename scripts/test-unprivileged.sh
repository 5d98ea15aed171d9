#!/usr/bin/env bash
# Runs the tests outside the window (ctest -LE ui), and the window tests labelled
# "unprivileged" (offscreen), once as an unprivileged user, so that the checks that root skips
# or passes by its privileges (file permissions) run too. Run as root
# (CI is root): it builds a copy of the sources in a scratch folder that the user owns, as that
# user, and tests it there. Run as another user, it tests the build folder as it is.
#
#   KELM_TEST_USER  the unprivileged user (default nobody)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    ctest --test-dir "${KELM_BUILD_DIR:-build}" -LE ui --output-on-failure --parallel "$(nproc)"
    exec env QT_QPA_PLATFORM=offscreen ctest --test-dir "${KELM_BUILD_DIR:-build}" -L unprivileged \
        --output-on-failure
fi

user="${KELM_TEST_USER:-nobody}"
group="$(id -gn "$user")"
work="$(mktemp -d /tmp/kelm-unprivileged.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/tmp"
# The sources without the build folders, the repository itself and the fetched caches.
tar --exclude='./build*' --exclude='./.git' --exclude='./.cache' -cf - . | tar -xf - -C "$work/src"
# ALGLIB as the build folder has it: built from the source that bootstrap.sh fetched, or the
# system's library.
alglib_dir="$(sed -n 's/^KELM_ALGLIB_SOURCE_DIR:PATH=//p' "${KELM_BUILD_DIR:-build}/CMakeCache.txt" \
    2>/dev/null || true)"
if [ -n "$alglib_dir" ]; then
    cp -r "$alglib_dir" "$work/alglib"
    alglib_dir="$work/alglib"
fi
chown -R "$user:$group" "$work"
chmod 755 "$work"

as_user() {
    setpriv --reuid="$user" --regid="$group" --clear-groups \
        env HOME="$work" TMPDIR="$work/tmp" "$@"
}
echo "== tests outside the window as $user ($work)"
as_user cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELM_ALGLIB_SOURCE_DIR="$alglib_dir" >/dev/null
as_user cmake --build "$work/build" --parallel "$(nproc)" >/dev/null
as_user ctest --test-dir "$work/build" -LE ui --output-on-failure --parallel "$(nproc)"
echo "== window tests that need an unprivileged user, as $user (offscreen)"
as_user env QT_QPA_PLATFORM=offscreen ctest --test-dir "$work/build" -L unprivileged \
    --output-on-failure
