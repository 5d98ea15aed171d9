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

// Writes a comparison of two objects in three forms: an aligned Russian text table, a JSON line
// and CSV records. All three walk the same comparison rows and take names from the weight problem,
// turning 1-based numbers into list positions by subtracting one. A tie is stored as object 0, and
// each form replaces that 0 with its own sign of absence. NameWidth and NumberWidth are shared by
// the heading, the rows and the total of the text table, so changing them moves all three
// together.
constexpr int NameWidth = 28;
constexpr int NumberWidth = 10;

QString FavouredLabel(int object)
{
    // A tie gets a dash here, because 0 is not an object number that ObjectLabel could name.
    return object == 0 ? QStringLiteral("—") : ObjectLabel(object);
}

/// An object's number, none for 0 (neither).
std::optional<int> NonZero(int object)
{
    return object ? std::optional<int>(object) : std::nullopt;
}

} // namespace

QStringList HeadToHeadText(const TWeightProblem& problem, const THeadToHead& comparison,
                           const std::optional<TWeightMove>& move, const TNumberStyle& style)
{
    // Captures the style by reference and fixes four decimals at the column width, so each figure
    // in the table lines up under its heading.
    const auto number = [&](long double value) { return style.Fixed(value, NumberWidth, 4); };
    const QString a = ObjectLabel(comparison.A), b = ObjectLabel(comparison.B);
    QStringList lines;
    lines << QStringLiteral("       Цель анализа - ") + problem.Goal << QString()
          << QStringLiteral("[Сравнение: %1 %2 и %3 %4]")
                 .arg(a, problem.Objects.value(comparison.A - 1), b,
                      problem.Objects.value(comparison.B - 1));
    // The note on a moved weight is written only when the comparison was made after such a move;
    // EqualShares selects the wording for how the remaining weight 1 - x is divided.
    if (move)
        lines << (move->EqualShares
                      ? QStringLiteral("Вес %1 = %2, остальные критерии делят 1 - x поровну.")
                      : QStringLiteral("Вес %1 = %2, остальные критерии делят 1 - x в прежних "
                                       "пропорциях."))
                     .arg(CriterionLabel(move->Criterion), style.Fixed(move->X, 0, 4));
    lines << QStringLiteral("Вклад критерия = вес × (приоритет %1 - приоритет %2); сумма "
                            "вкладов равна P(%1) - P(%2).")
                 .arg(a, b)
          << QString()
          << QStringLiteral("Критерий").leftJustified(NameWidth) +
                 PadLeft(QStringLiteral("Вес"), NumberWidth) + PadLeft(a, NumberWidth) +
                 PadLeft(b, NumberWidth) + PadLeft(QStringLiteral("Вклад"), NumberWidth) +
                 QStringLiteral("  В пользу");
    // The label and name are padded as one piece. A name that makes it longer than NameWidth is
    // not cut and shifts the figures of its row.
    for (const THeadToHeadRow& row : comparison.Rows)
        lines << (CriterionLabel(row.Criterion) + QLatin1Char(' ') +
                  problem.Criteria.value(row.Criterion - 1))
                         .leftJustified(NameWidth) +
                     number(row.Weight) + number(row.LocalA) + number(row.LocalB) +
                     number(row.Contribution) + QStringLiteral("  ") + FavouredLabel(row.Favours);
    // The blank run fills the weight column, which has no total, so that the two overall
    // priorities and the difference fall under the columns they sum up.
    lines << QStringLiteral("Итого P(%1) - P(%2)").arg(a, b).leftJustified(NameWidth) +
                 QString(NumberWidth, QLatin1Char(' ')) + number(comparison.OverallA) +
                 number(comparison.OverallB) + number(comparison.Difference) +
                 QStringLiteral("  ") + FavouredLabel(comparison.Ahead);
    return lines;
}

std::string HeadToHeadJson(const TWeightProblem& problem, const THeadToHead& comparison,
                           const std::optional<TWeightMove>& move)
{
    JsonWriter json;
    // This call leaves the outer object open: the members below are added to it, and the last
    // EndObject of the function closes it.
    BeginCriteriaResult(json, "head-to-head", problem.Folder, problem.Goal, problem.Criteria,
                        problem.Objects);
    // The key is written in both cases, with null when no weight was moved, so readers can rely on
    // its presence.
    json.Key("moved");
    if (move)
        json.BeginObject().Member("criterion", move->Criterion).Member("x", move->X).EndObject();
    else
        json.Null();
    json.Member("a", comparison.A).Member("b", comparison.B).Key("rows").BeginArray();
    for (const THeadToHeadRow& row : comparison.Rows) {
        json.BeginObject()
            .Member("criterion", row.Criterion)
            .Member("weight", row.Weight)
            .Member("local_a", row.LocalA)
            .Member("local_b", row.LocalB)
            .Member("contribution", row.Contribution)
            .Member("favours", NonZero(row.Favours))
            .EndObject();
    }
    // The array must be closed before the totals are added, otherwise they would land among the
    // rows instead of in the outer object.
    json.EndArray()
        .Member("overall_a", comparison.OverallA)
        .Member("overall_b", comparison.OverallB)
        .Member("difference", comparison.Difference)
        .Member("ahead", NonZero(comparison.Ahead))
        .EndObject();
    return json.TakeLine();
}

std::string HeadToHeadCsv(const TWeightProblem& problem, const THeadToHead& comparison)
{
    // The eight headings set the field order that the records below must follow. There is no
    // record for the totals.
    std::string csv = CsvRecord(
        {"criterion", "label", "name", "weight", "local_a", "local_b", "contribution", "favours"});
    // Labels and names pass through CsvText because they are free text; the figures go in
    // directly. For a tie the last field is left empty rather than 0.
    for (const THeadToHeadRow& row : comparison.Rows)
        csv += CsvRecord({std::to_string(row.Criterion), CsvText(CriterionLabel(row.Criterion)),
                          CsvText(problem.Criteria.value(row.Criterion - 1)),
                          ShortestNumber(row.Weight), ShortestNumber(row.LocalA),
                          ShortestNumber(row.LocalB), ShortestNumber(row.Contribution),
                          row.Favours ? std::to_string(row.Favours) : std::string()});
    return csv;
}

} // namespace kelm
