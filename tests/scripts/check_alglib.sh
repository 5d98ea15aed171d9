#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With ALGLIB built in (KELM_ALGLIB_SOURCE_DIR): the programs neither load Debian's libalglib
# nor export or import an ALGLIB symbol, so the loader binds nothing of it at start.
#
#   check_alglib.sh READELF PROGRAM...
set -euo pipefail
readelf="$1"
shift
# shellcheck source-path=SCRIPTDIR source=check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"

for program in "$@"; do
    name="$(basename "$program")"
    "$readelf" -d -W "$program" >"$work/dynamic" || fail "$readelf -d failed on $program"
    grep -q '(NEEDED)' "$work/dynamic" || fail "$name: no NEEDED entries read"
    grep -qi 'libalglib' "$work/dynamic" && fail "$name loads $(grep -io 'libalglib[^]]*' "$work/dynamic")"
    # ALGLIB's C++ names hold its namespace (_ZN6alglib..., _ZN15alglib_impl...).
    "$readelf" --dyn-syms -W "$program" >"$work/symbols" || fail "$readelf --dyn-syms failed on $program"
    count="$(grep -c 'alglib' "$work/symbols" || true)"
    [ "$count" -eq 0 ] || fail "$name's dynamic symbol table holds $count ALGLIB symbols"
done

finish "ALGLIB built in"
