#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The group benchmarks, each the whole kelm-cli process: group of 1,000 respondents' order-9
# matrices (every scheme), group of 200 respondents' depth-3 CarDeep trees, and import-survey
# of a 10,000-row survey table into a new folder. By hand:
#
#   bench/group.sh BIN_DIR      (BIN_DIR holds kelm-cli, kelm-bench and Data/CarDeep)
#
#   KELM_BENCH_GROUP_RUNS   hyperfine runs of each command (default 5)
set -euo pipefail

bin="$(cd "$1" && pwd)"
runs="${KELM_BENCH_GROUP_RUNS:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bin/kelm-bench" --write-batch="$work/matrices" 1000
for k in $(seq -w 1 200); do
    cp -r "$bin/Data/CarDeep" "$work/trees/$k" 2>/dev/null ||
        { mkdir -p "$work/trees" && cp -r "$bin/Data/CarDeep" "$work/trees/$k"; }
done

# A survey on the Supplier items: weights, every judgement, one cell in six left empty.
{
    echo "respondent,weight,Выбор поставщика: Цена vs Качество,Выбор поставщика: Цена vs Сроки,Выбор поставщика: Сроки vs Качество"
    awk 'BEGIN { srand(24); split("3 1/3 5 1/7 9", v, " ");
                 for (r = 0; r < 10000; r++) {
                     line = sprintf("r%05d,%d", r, 1 + r % 3);
                     for (c = 0; c < 3; c++) line = line "," (rand() < 1 / 6 ? "" : v[1 + int(rand() * 5)]);
                     print line } }'
} >"$work/survey.csv"

hyperfine -N --warmup 1 --runs "$runs" --output=null --style none \
    --export-json "$work/group.json" \
    --prepare "rm -rf $work/survey-out" \
    "$bin/kelm-cli group --aggregate=all $(echo "$work"/matrices/*.cry)" \
    "$bin/kelm-cli group --aggregate=all $(echo "$work"/trees/*)" \
    "$bin/kelm-cli import-survey $bin/Data/Supplier.cry $work/survey.csv $work/survey-out" \
    >/dev/null

median() { jq -r ".results[$1].median" "$work/group.json"; }
printf '| group, 1,000 order-9 matrices, all schemes | %.3f s |\n' "$(median 0)"
printf '| group, 200 depth-3 trees, all schemes | %.3f s |\n' "$(median 1)"
printf '| import-survey, 10,000 rows | %.3f s |\n' "$(median 2)"
