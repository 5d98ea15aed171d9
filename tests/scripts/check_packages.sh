#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The set-up scripts' package lists and what they do without root: run with stand-ins for
# dpkg-query, id and cmake on a PATH that holds nothing else, so no package is installed.
set -euo pipefail
source_dir="$1"
# shellcheck source-path=SCRIPTDIR source=check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"

fake="$work/bin"
mkdir -p "$fake"
for tool in grep dirname cat; do
    ln -s "$(command -v "$tool")" "$fake/$tool"
done
# dpkg-query logs each package asked about; it reports it installed unless KELM_MISSING is set.
cat >"$fake/dpkg-query" <<'FAKE'
#!/bin/bash
echo "${@: -1}" >>"$KELM_QUERIED"
[ -z "${KELM_MISSING:-}" ] && echo "install ok installed"
FAKE
printf '#!/bin/bash\necho "${KELM_UID:-0}"\n' >"$fake/id"
printf '#!/bin/bash\nexit 0\n' >"$fake/cmake"
chmod +x "$fake/dpkg-query" "$fake/id" "$fake/cmake"
bash="$(command -v bash)"

# packages_of SCRIPT [ARGS...]: the packages SCRIPT asks about, one a line.
packages_of() {
    : >"$work/queried"
    KELM_QUERIED="$work/queried" PATH="$fake" KELM_BUILD_DIR="$work/build" KELM_ALGLIB_SOURCE_DIR= \
        KELM_BENCH_BUILD_DIR="$work/build" "$bash" "$@" >/dev/null 2>&1 || true
    cat "$work/queried"
}

bootstrap="$(packages_of "$source_dir/scripts/bootstrap.sh")"
for p in libbenchmark-dev liblapacke-dev libopenblas-dev; do
    grep -qx "$p" <<<"$bootstrap" && fail "bootstrap.sh installs the benchmark package $p"
done
for p in qt6-base-dev qt6-translations-l10n qt6-charts-dev libqt6opengl6-dev qt6-svg-dev \
    desktop-file-utils xvfb python3-html5lib dpkg-dev; do
    grep -qx "$p" <<<"$bootstrap" || fail "bootstrap.sh does not install $p"
done
bench="$(packages_of "$source_dir/scripts/bench.sh")"
for p in libbenchmark-dev liblapacke-dev libopenblas-dev; do
    grep -qx "$p" <<<"$bench" || fail "bench.sh does not install $p"
done

# Neither root nor sudo: the missing packages are named with the command to run as root.
set +e
message="$(KELM_QUERIED=/dev/null KELM_MISSING=1 KELM_UID=1000 PATH="$fake" "$bash" -c \
    'source "$1"; install_missing qt6-base-dev xvfb' bash "$source_dir/scripts/packages.sh" 2>&1)"
status=$?
set -e
[ "$status" -ne 0 ] || fail "install_missing without root and sudo succeeded"
grep -qF "apt-get update && apt-get install -y --no-install-recommends qt6-base-dev xvfb" \
    <<<"$message" || fail "no command to run as root in: $message"
grep -q "as root" <<<"$message" || fail "the message does not say to run it as root: $message"
grep -q "not found" <<<"$message" && fail "a command was missing: $message"

# sudo that this user may not use (sudo -n true fails): the same message, no password asked.
printf '#!/bin/bash\n[ "$1" = -n ] && exit 1\necho "sudo ran: $*"; exit 0\n' >"$fake/sudo"
chmod +x "$fake/sudo"
set +e
message="$(KELM_QUERIED=/dev/null KELM_MISSING=1 KELM_UID=1000 PATH="$fake" "$bash" -c \
    'source "$1"; install_missing xvfb' bash "$source_dir/scripts/packages.sh" 2>&1 </dev/null)"
status=$?
set -e
rm "$fake/sudo"
[ "$status" -ne 0 ] || fail "install_missing with a sudo that may not be used succeeded"
grep -qF "apt-get update && apt-get install -y --no-install-recommends xvfb" <<<"$message" ||
    fail "no command to run as root with an unusable sudo in: $message"
grep -q "sudo ran" <<<"$message" && fail "sudo was run though it may not be used: $message"

finish "set-up scripts"
