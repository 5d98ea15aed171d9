#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's quick start as a reader types it: every ```sh block of the section runs, in
# order, in a scratch folder that holds the built tree as `build` (so that build/bin/... names
# it as in the source folder), and must succeed. Blocks that start the window are left out.
# Every code block of the README and of docs/ is copy-pasteable: no "$ " prompt.
set -euo pipefail
source_dir="$1"
build_dir="$(cd "$2" && pwd)"
# shellcheck source-path=SCRIPTDIR source=check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
readme="$source_dir/README.md"

# The quick start's sh blocks, each into a file of its own.
awk -v dir="$work" '
    /^## / { inside = ($0 == "## Quick start") }
    inside && /^```sh$/ { n++; file = dir "/block" n ".sh"; next }
    file != "" && /^```$/ { close(file); file = ""; next }
    file != "" { print > file }
' "$readme"
blocks=("$work"/block*.sh)
[ -e "${blocks[0]}" ] || { fail "the README has no quick start with sh blocks"; finish check_readme; }

cwd="$work/reader"
mkdir "$cwd"
ln -s "$build_dir" "$cwd/build"
ran=0
for block in $(printf '%s\n' "${blocks[@]}" | sort -V); do
    # The window needs a display and a person at it: its blocks are told, not run.
    if grep -Eq '^(scripts/run\.sh|build/bin/kelm-ahp)( |$)' "$block"; then
        continue
    fi
    if ! (cd "$cwd" && bash -euo pipefail "$block" >"$work/out" 2>&1); then
        cat "$work/out" >&2
        fail "a quick-start block failed: $(head -n 1 "$block")"
    fi
    ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || fail "no quick-start block ran"

# No prompt in any code block: what is printed is what is pasted.
for doc in "$readme" "$source_dir"/docs/*.md; do
    prompt="$(awk '/^```/ { code = !code; next } code && /^\$ / { print FILENAME ":" FNR ": " $0 }' "$doc")"
    [ -z "$prompt" ] || fail "a code block holds a shell prompt: $prompt"
done
finish check_readme
