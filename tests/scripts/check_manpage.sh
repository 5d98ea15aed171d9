#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelm-cli's manual page renders without a warning and has a section for every subcommand
# that `kelm-cli --help` lists; its bash completion loads and completes subcommands, options
# and matrix files.
set -euo pipefail
source_dir="$1"
cli="$2"
# shellcheck source-path=SCRIPTDIR source=check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
page="$source_dir/cli/share/kelm-cli.1"
completion="$source_dir/cli/share/kelm-cli.bash"

if command -v man >/dev/null; then
    warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
else
    warnings="$(groff -man -ww -z -Tutf8 "$page" 2>&1)"
fi
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"

subcommands="$("$cli" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { exit }')"
[ -n "$subcommands" ] || fail "kelm-cli --help lists no subcommands"
for s in $subcommands; do
    grep -qx ".SS ${s//-/\\\\-}" "$page" || fail "the manual page has no section on $s"
done

# The completion, as bash-completion sources it.
complete_words() { # complete_words WORD... : what completing the last word offers
    (cd "$work" && PATH="$(dirname "$cli"):$PATH" bash -c '
        source "$1"; shift
        complete -p kelm-cli >/dev/null || exit 3
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _kelm_cli
        printf "%s\n" "${COMPREPLY[@]}"' bash "$completion" "$@")
}
mkdir -p "$work/Car"
touch "$work/Supplier.cry" "$work/notes.txt"
[ "$(complete_words kelm-cli hier)" = hierarchy ] || fail "no subcommand completed"
grep -qx -- "--detailed" <<<"$(complete_words kelm-cli matrix --d)" || fail "no option completed"
offered="$(complete_words kelm-cli matrix "")"
grep -qx Supplier.cry <<<"$offered" && grep -qx Car <<<"$offered" ||
    fail "no .cry file or folder offered: $offered"
grep -qx notes.txt <<<"$offered" && fail "a file that is no matrix was offered: $offered"

finish "manual page and completion"
