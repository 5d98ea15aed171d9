// SPDX-License-Identifier: MIT
#include "kelm/insight/Csv.h"
#include "kelm/insight/DynamicSensitivityReport.h"
#include "kelm/insight/Json.h"
#include "kelm/model/NumberFormat.h"

#include "ResultLabels.h"
#include "ResultParts.h"

namespace kelm
{

namespace
{

// Headings and rows use the same two widths, so a change here moves both together.
constexpr int NameWidth = 28;
constexpr int NumberWidth = 10;

// A label and name longer than the column are kept whole and shift the figures of that row.
QString Named(const QString& label, const QString& name)
{
    return (label + QLatin1Char(' ') + name).leftJustified(NameWidth);
}

QString RankingLine(const QString& head, const std::vector<int>& ranking)
{
    QString line = head;
    for (const int item : ranking)
        line += QLatin1Char(' ') + ObjectLabel(item);
    return line;
}

} // namespace

// Written with a field width of 0, so the weight sits in the sentence without padding. Items and
// criterion appear by label, not by name.
QString CrossingSentence(const TCrossing& crossing, int criterion, const TNumberStyle& style,
                         int decimals)
{
    return QStringLiteral("при весе %1 = %2 %3 и %4 меняются местами")
        .arg(CriterionLabel(criterion), style.Fixed(crossing.X, 0, decimals),
             ObjectLabel(crossing.I), ObjectLabel(crossing.J));
}

// Prints the change as two before-and-after tables, weights first and then objects with their
// places, followed by both rankings and the crossings of the changed criterion.
QStringList WhatIfText(const TWeightProblem& problem, const TWhatIf& whatIf,
                       const TNumberStyle& style)
{
    const auto number = [&](long double value) { return style.Fixed(value, NumberWidth, 4); };
    // The 7 has to match the width of the two "Место" headings below.
    const auto place = [](int rank) { return PadLeft(QString::number(rank), 7); };
    // Counted from 1, hence k - 1 for the name. value() gives an empty name for a position outside
    // the list.
    const int k = whatIf.Criterion;
    QStringList lines;
    // The sentence on the other criteria depends on EqualShares: when their weights were all 0
    // there are no proportions to keep. Otherwise, with weights 0.5, 0.3 and 0.2 and the first set
    // to 0.6, the others share 0.4 as 0.24 and 0.16.
    lines << QStringLiteral("       Цель анализа - ") + problem.Goal << QString()
          << QStringLiteral("[Что если: вес %1 %2 = %3]")
                 .arg(CriterionLabel(k), problem.Criteria.value(k - 1), style.Fixed(whatIf.X, 0, 4))
          << (whatIf.EqualShares
                  ? QStringLiteral("Остальные критерии делят 1 - x поровну (их веса были 0).")
                  : QStringLiteral("Остальные критерии делят 1 - x в прежних пропорциях."))
          << QString()
          << QStringLiteral("Критерий").leftJustified(NameWidth) +
                 PadLeft(QStringLiteral("Было"), NumberWidth) +
                 PadLeft(QStringLiteral("Стало"), NumberWidth);
    // The loop runs over the weights before the change and reads those after it by the same index,
    // so both lists must have equal length.
    for (size_t c = 0; c < whatIf.Before.Weights.size(); ++c)
        lines << Named(CriterionLabel(int(c + 1)), problem.Criteria.value(int(c))) +
                     number(whatIf.Before.Weights[c]) + number(whatIf.After.Weights[c]);
    lines << QString()
          << QStringLiteral("Объект").leftJustified(NameWidth) +
                 PadLeft(QStringLiteral("Было"), NumberWidth) +
                 PadLeft(QStringLiteral("Место"), 7) +
                 PadLeft(QStringLiteral("Стало"), NumberWidth) +
                 PadLeft(QStringLiteral("Место"), 7);
    // Rows stay in object order, not in order of rank. Scores and places, before and after, are
    // read by one index and must match in length.
    for (size_t i = 0; i < whatIf.Before.Overall.size(); ++i)
        lines << Named(ObjectLabel(int(i + 1)), problem.Objects.value(int(i))) +
                     number(whatIf.Before.Overall[i]) + place(whatIf.Before.Ranks[i]) +
                     number(whatIf.After.Overall[i]) + place(whatIf.After.Ranks[i]);
    lines << QString() << RankingLine(QStringLiteral("Ранжировка была:"), whatIf.Before.Ranking)
          << RankingLine(QStringLiteral("Ранжировка стала:"), whatIf.After.Ranking) << QString();
    // With no crossing at any weight the order cannot change, so one sentence replaces the list
    // and ends the report.
    if (whatIf.Crossings.empty()) {
        lines << QStringLiteral("Пересечений по весу %1 нет: порядок объектов от него не "
                                "зависит.")
                     .arg(CriterionLabel(k));
        return lines;
    }
    lines << QStringLiteral("Пересечения по весу %1 (x от 0 до 1):").arg(CriterionLabel(k));
    for (const TCrossing& crossing : whatIf.Crossings)
        lines << CrossingSentence(crossing, k, style);
    return lines;
}

// Keys ending in "_before" hold the state before the change, and the same key without the ending
// holds the state after it. Numbers go out without the number style that the text report uses.
std::string WhatIfJson(const TWeightProblem& problem, const TWhatIf& whatIf)
{
    JsonWriter json;
    BeginCriteriaResult(json, "what-if", problem.Folder, problem.Goal, problem.Criteria,
                        problem.Objects);
    json.Member("criterion", whatIf.Criterion)
        .Member("x", whatIf.X)
        .Member("equal_shares", whatIf.EqualShares)
        .Member("weights_before", whatIf.Before.Weights)
        .Member("weights", whatIf.After.Weights)
        .Member("overall_before", whatIf.Before.Overall)
        .Member("overall", whatIf.After.Overall)
        .Member("ranking_before", whatIf.Before.Ranking)
        .Member("ranking", whatIf.After.Ranking)
        .Member("ranks_before", whatIf.Before.Ranks)
        .Member("ranks", whatIf.After.Ranks)
        .Key("crossings");
    // Supplies the value for the "crossings" key opened just above, so nothing may be written
    // between the two.
    WriteCrossings(json, whatIf.Crossings);
    json.EndObject();
    return json.TakeLine();
}

// Covers the objects only, one record each in object order; weights, rankings and crossings are
// found in the other two formats. Scores are written by ShortestNumber, not rounded to the four
// decimals of the text report.
std::string WhatIfCsv(const TWeightProblem& problem, const TWhatIf& whatIf)
{
    std::string csv =
        CsvRecord({"object", "label", "name", "overall_before", "rank_before", "overall", "rank"});
    for (size_t i = 0; i < whatIf.Before.Overall.size(); ++i)
        csv += CsvRecord(
            {std::to_string(i + 1), CsvText(ObjectLabel(int(i + 1))),
             CsvText(problem.Objects.value(int(i))), ShortestNumber(whatIf.Before.Overall[i]),
             std::to_string(whatIf.Before.Ranks[i]), ShortestNumber(whatIf.After.Overall[i]),
             std::to_string(whatIf.After.Ranks[i])});
    return csv;
}

} // namespace kelm
