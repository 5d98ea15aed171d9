#!/usr/bin/env bash
# The modules stand in layers: each includes and links only itself and the modules below
# it (data/analysis <- model <- reports/insight/documents <- app/cli).
# Usage: check_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"
declare -A allowed=(
    [analysis]="analysis"
    [data]="data analysis"
    [model]="model data analysis"
    [reports]="reports model data analysis"
    [insight]="insight model data analysis"
    [documents]="documents model data analysis"
    [cli]="cli insight reports documents model data analysis"
)
status=0
for module in "${!allowed[@]}"; do
    [ -d "$module" ] || continue
    pattern="$(sed 's/ /|/g' <<<"${allowed[$module]}")"
    # Included modules that are not below this one.
    if found="$(grep -rnoE '#include "kelm/[a-z]+/' "$module" | grep -vE "\"kelm/($pattern)/")"; then
        echo "$module includes a module above it:"
        echo "$found"
        status=1
    fi
    # Linked libraries likewise (kelm_<module> in its CMakeLists).
    if found="$(grep -noE 'kelm_[a-z]+' "$module/CMakeLists.txt" |
                grep -vE "kelm_($pattern)\$" | grep -vE 'kelm_(add|fuzz|test)')"; then
        echo "$module links a module above it:"
        echo "$found"
        status=1
    fi
done
exit $status
