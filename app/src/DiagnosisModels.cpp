// SPDX-License-Identifier: MIT
#include "DiagnosisModels.h"
#include "TabParts.h"

namespace kelm
{

// Turns a matrix diagnosis into table cells, one row per judgement in the diagnosis's own order,
// and writes rankings as text. Set builds all the rows first and hands them over with the column
// titles and the row to highlight in one SetTable call.
QString RankingText(const std::vector<int>& ranking, ItemKind kind)
{
    return RankList(kind, ranking);
}

void TJudgementModel::Set(const TDiagnosis& diagnosis, const QStringList& names, ItemKind kind)
{
    std::vector<std::vector<TCell>> rows;
    for (const TJudgementDiagnosis& j : diagnosis.Judgements) {
        // The diagnosis counts items from 0 and the table from 1, so Row 0 and Column 2 read "(1,
        // 3)". A name beyond the end of the list comes out empty.
        const int i = j.Row + 1, k = j.Column + 1;
        std::vector<TCell> row{
            Text(QStringLiteral("(%1, %2)").arg(i).arg(k)),
            Text(names.value(i - 1) + QStringLiteral(" : ") + names.value(k - 1)),
            Fixed(static_cast<long double>(j.Value), 4),
            Fixed(j.Epsilon, 4),
            Fixed(j.Deviation, 4),
            Fixed(j.ConsistentValue, 4),
            Fixed(j.ImpliedValue, 4),
            Fixed(static_cast<long double>(j.Suggestion), 4),
            Text(SuggestionCell(j.SuggestionStep, j.SuggestionInverse, Separator())),
            YesNo(j.Changes),
        };
        // Both branches add three cells, so that each row matches the thirteen titles below. An
        // effect that did not converge is shown like a missing one.
        if (j.Effect && j.Effect->Converged) {
            row.push_back(Fixed(j.Effect->ConsistencyRatio, 4));
            row.push_back(Text(RankingText(j.Effect->Ranking, kind)));
            row.push_back(YesNo(j.Effect->RankingChanges));
        } else {
            row.push_back(Fixed(std::optional<long double>(), 4));
            row.push_back(Text(NoValueText()));
            row.push_back(Text(NoValueText()));
        }
        rows.push_back(std::move(row));
    }
    // BestRevision indexes Judgements, and rows keep that order, so it is also the table row; -1
    // stands for no highlighted row.
    const int best = diagnosis.BestRevision ? int(*diagnosis.BestRevision) : -1;
    SetTable({QStringLiteral("Суждение"), QStringLiteral("Сравниваются"),
              QStringLiteral("Значение"), QStringLiteral("ε"), QStringLiteral("|ln ε|"),
              QStringLiteral("wi/wj"), QStringLiteral("Подразумеваемое"),
              QStringLiteral("Предложение"), QStringLiteral("Ячейка"), QStringLiteral("Меняет"),
              QStringLiteral("CR после"), QStringLiteral("Ранжирование после"),
              QStringLiteral("Ранжирование меняется")},
             std::move(rows), best);
}

} // namespace kelm
