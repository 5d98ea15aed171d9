#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build's folders and the installed tree: cmake --install into a scratch prefix, then
# the program folder with Data and an empty Results, the launchers, and a desktop entry that
# desktop-file-validate passes without a hint.
set -euo pipefail
build_dir="$1"
# shellcheck source-path=SCRIPTDIR source=check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"

[ -d "$build_dir/bin/Results" ] || fail "the build made no Results folder beside Data"
[ -f "$build_dir/bin/Data/Supplier.cry" ] || fail "the build made no Data/Supplier.cry"

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
program_dir="$(dirname "$(find "$prefix" -type f -name kelm-ahp -path '*/kelm-ahp/*' | head -n 1)")"
[ -d "$program_dir" ] || fail "no program folder under $prefix"
for f in kelm-ahp kelm-cli; do
    [ -x "$program_dir/$f" ] || fail "$f is not installed in the program folder"
    [ -x "$prefix/bin/$f" ] || fail "no launcher bin/$f"
done
[ -f "$program_dir/Data/Supplier.cry" ] && [ -d "$program_dir/Data/Car" ] ||
    fail "the samples are not installed beside the program"
[ -d "$program_dir/Results" ] || fail "no Results folder beside Data"
[ -z "$(ls -A "$program_dir/Results" 2>/dev/null)" ] || fail "Results is not empty"

# The launcher starts the program it names from its folder, wherever it is called from.
version="$(cd "$work" && "$prefix/bin/kelm-cli" --version 2>&1)" ||
    fail "the kelm-cli launcher failed: $version"
order="$("$prefix/bin/kelm-cli" decode "$program_dir/Data/Supplier.cry" 2>&1 | head -n 1)"
[ "$order" = $'3\r' ] || fail "the installed kelm-cli cannot read its sample: $order"

desktop="$prefix/share/applications/kelm-ahp.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$prefix/share/icons/hicolor/scalable/apps/kelm-ahp.svg" ] || fail "no icon"
if command -v desktop-file-validate >/dev/null; then
    hints="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $hints"
    [ -z "$hints" ] || fail "desktop-file-validate: $hints"
else
    fail "desktop-file-validate is missing (Debian's desktop-file-utils)"
fi

# kelm-cli's manual page and bash completion, and the licence.
for f in share/man/man1/kelm-cli.1 share/bash-completion/completions/kelm-cli \
    share/doc/kelm-ahp/LICENSE; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done

finish "install"
