// SPDX-License-Identifier: MIT
#include "MethodsModels.h"
#include "TabParts.h"

#include "kelm/insight/Verdicts.h"

namespace kelm
{

// Builds the rows of two result tables as cells and hands them to SetTable together with their
// headers, so each Set replaces the whole table. The priorities table has as many rows as the
// longest of the name list and the method columns, and a value that is absent still gets a cell,
// which keeps the rows equally long. Value columns follow the array's index order while headers
// follow PriorityMethods, so the two orders have to agree. The consistency table pairs each
// measure with an optional verdict, which supplies its limit, rule and assessment.
void TMethodPrioritiesModel::Set(const TColumns& priorities, const QStringList& names,
                                 ItemKind kind)
{
    size_t items = size_t(names.size());
    for (const auto& column : priorities)
        if (column)
            items = std::max(items, column->size());
    std::vector<std::vector<TCell>> rows;
    for (size_t i = 0; i < items; ++i) {
        std::vector<TCell> row{Text(LabelOf(int(i) + 1, kind)), Text(names.value(qsizetype(i)))};
        for (const auto& column : priorities)
            row.push_back(column && i < column->size() ? Fixed((*column)[i], 4)
                                                       : Fixed(std::optional<long double>(), 4));
        rows.push_back(std::move(row));
    }
    QStringList headers{QStringLiteral("Элемент"), QStringLiteral("Имя")};
    for (const PriorityMethod method : PriorityMethods)
        headers << MethodTitle(method);
    SetTable(headers, std::move(rows));
}

void TConsistencyModel::Set(const TConsistency& c, int order)
{
    std::vector<std::vector<TCell>> rows;
    const auto add = [&](const QString& measure, const std::optional<long double>& value,
                         const std::optional<TVerdict>& verdict = std::nullopt,
                         const QString& note = {}) {
        // An invalid QVariant marks a measure that was not judged, which keeps it apart from one
        // judged unacceptable (false).
        const QVariant acceptable = verdict ? QVariant(verdict->Acceptable) : QVariant();
        rows.push_back(
            {Text(measure), Fixed(value, 4),
             Fixed(verdict ? std::optional(verdict->Limit) : std::nullopt, 4),
             Text(verdict ? VerdictRule(*verdict, Separator()) : QString()),
             TCell{verdict ? (verdict->Acceptable ? QStringLiteral("✔ ") : QStringLiteral("✘ ")) +
                                 VerdictWord(verdict->Acceptable)
                           : NoValueText(),
                   acceptable, false},
             Text(note)});
    };
    const std::vector<TVerdict> verdicts = ConsistencyVerdicts(order, c);
    const auto verdict = [&](TVerdict::TRule rule) -> std::optional<TVerdict> {
        for (const TVerdict& v : verdicts)
            if (v.Rule == rule)
                return v;
        return std::nullopt;
    };
    // The other tables' CR held against Saaty's recommended limit, as the program's CR is.
    const auto saaty = [&](const std::optional<long double>& value) -> std::optional<TVerdict> {
        // Without a value or a threshold there is nothing to compare, and the row then shows no
        // limit and no assessment.
        if (!value || !c.SaatyCrThreshold)
            return std::nullopt;
        // A value equal to the threshold passes: with a threshold of 0.10, 0.10 is acceptable and
        // 0.11 is not.
        return TVerdict{TVerdict::TRule::Saaty, order, *value, *c.SaatyCrThreshold,
                        *value <= *c.SaatyCrThreshold};
    };
    add(QStringLiteral("λmax"), c.LambdaMax);
    add(QStringLiteral("CI"), c.ConsistencyIndex);
    add(QStringLiteral("CR (таблица программы)"), c.ConsistencyRatio,
        verdict(TVerdict::TRule::Program));
    // The same CR gets a second row when the verdicts also hold one under Saaty's rule, because a
    // row has room for one limit only.
    if (const std::optional<TVerdict> v = verdict(TVerdict::TRule::Saaty))
        add(QStringLiteral("CR (таблица программы)"), c.ConsistencyRatio, v);
    add(QStringLiteral("CR (Saaty 2005)"), c.CrSaaty2005, saaty(c.CrSaaty2005));
    add(QStringLiteral("CR (Donegan–Dodd 1991)"), c.CrDoneganDodd, saaty(c.CrDoneganDodd));
    add(QStringLiteral("CR (Alonso–Lamata 2006)"), c.CrAlonsoLamata, saaty(c.CrAlonsoLamata));
    // λmax appears again here because this rule's verdict gets a row of its own; its CR_AL goes
    // into the note when there is one.
    add(QStringLiteral("λmax по Alonso–Lamata"), c.LambdaMax,
        verdict(TVerdict::TRule::AlonsoLamata),
        c.AlonsoLamataCr ? QStringLiteral("CR_AL = ") + Fixed(c.AlonsoLamataCr, 4).Text
                         : QString());
    add(QStringLiteral("GCI"), c.Gci, verdict(TVerdict::TRule::Gci));
    add(QStringLiteral("Индекс Koczkodaj"), c.Koczkodaj, std::nullopt, KoczkodajTriadText(c));
    SetTable({QStringLiteral("Мера"), QStringLiteral("Значение"), QStringLiteral("Предел"),
              QStringLiteral("Правило"), QStringLiteral("Оценка"), QStringLiteral("Примечание")},
             std::move(rows));
}

// Drops the headers along with the rows, so the table is left without columns until the next Set.
void TConsistencyModel::Clear()
{
    SetTable({}, {});
}

} // namespace kelm
