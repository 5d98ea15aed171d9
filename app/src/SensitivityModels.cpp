// SPDX-License-Identifier: MIT
#include "SensitivityModels.h"
#include "TabParts.h"

#include <memory>

namespace kelm
{

namespace
{

// Turns the results of a sensitivity analysis into the rows of four result tables. Each Set passes
// column headers to SetTable in one of two ways. The crossings and the reversals give a row count
// and a function that makes one row when asked, which shares ownership of its data. The critical
// criteria and the criticality degrees give rows built in full beforehand. Table rows count from
// 0, while objects and criteria are numbered from 1.
QString Pair(int i, int j)
{
    return LabelOf(i) + QStringLiteral(" / ") + LabelOf(j);
}

} // namespace

void TCrossingModel::Set(const TCriterionSensitivity& criterion)
{
    // The rows may be made after this call returns, when the criterion passed in can be gone (the
    // tab passes a temporary to empty the table), so the function keeps a copy of its own. Holding
    // it by shared pointer means that copying the function does not copy the crossings.
    auto crossings = std::make_shared<const std::vector<TCrossing>>(criterion.Crossings);
    SetTable({QStringLiteral("Вес"), QStringLiteral("Пара"), QStringLiteral("Выше впереди")},
             int(crossings->size()), [this, crossings](int row) {
                 const TCrossing& crossing = (*crossings)[size_t(row)];
                 return std::vector<TCell>{Fixed(crossing.X, 4), Text(Pair(crossing.I, crossing.J)),
                                           Text(LabelOf(crossing.AheadAbove))};
             });
}

void TReversalModel::Set(std::shared_ptr<const std::vector<TReversal>> reversals)
{
    // A hierarchy of many objects has tens of thousands of pairs: their rows are made when
    // they are seen.
    if (!reversals)
        reversals = std::make_shared<const std::vector<TReversal>>();
    // The size is read before the call below: its arguments are evaluated in no fixed order, and
    // the lambda's capture moves the pointer away, so reading the size there could meet a null
    // pointer.
    const int count = int(reversals->size());
    SetTable(
        {QStringLiteral("Критерий"), QStringLiteral("Пара"), QStringLiteral("δ"),
         QStringLiteral("δ, %"), QStringLiteral("Достижимо"), QStringLiteral("Вес x*"),
         QStringLiteral("x* − w"), QStringLiteral("x* − w, %"), QStringLiteral("Пара первого")},
        count, [this, reversals = std::move(reversals)](int row) {
            const TReversal& r = (*reversals)[size_t(row)];
            return std::vector<TCell>{Int(r.Criterion),         Text(Pair(r.I, r.J)),
                                      Fixed(r.Delta, 4),        Fixed(r.DeltaPercent, 2),
                                      YesNo(r.Feasible),        Fixed(r.NewWeight, 4),
                                      Fixed(r.WeightChange, 4), Fixed(r.WeightChangePercent, 2),
                                      YesNo(r.TopPair)};
        });
}

// Criterion k sits at position k - 1 of the list. With the names {"Цена", "Вид"}, k = 2 gives "2.
// Вид"; a k outside the list gives the number and the dot with an empty name, since value() does
// not fail.
QString CriterionName(const QStringList& criteria, int k)
{
    return QString::number(k) + QStringLiteral(". ") + criteria.value(k - 1);
}

void TCriticalModel::Set(const TSensitivity& sensitivity, const QStringList& criteria)
{
    const auto name = [&](int k) { return CriterionName(criteria, k); };
    std::vector<std::vector<TCell>> rows;
    const TCriticalCriteria& c = sensitivity.Critical;
    // Pairs each caption with a pointer to its optional inside sensitivity, so nothing found is
    // copied and an absent result can be told apart in the loop.
    const std::pair<QString, const std::optional<TCriticalReversal>*> measures[] = {
        {QStringLiteral("Наименьшее |δ, %| для первого"), &c.PercentTop},
        {QStringLiteral("Наименьшее |δ, %| для любой пары"), &c.PercentAny},
        {QStringLiteral("Наименьшее |δ| для первого"), &c.AbsoluteTop},
        {QStringLiteral("Наименьшее |δ| для любой пары"), &c.AbsoluteAny},
        {QStringLiteral("Наименьшее |x* − w| для первого"), &c.NormalisedTop},
        {QStringLiteral("Наименьшее |x* − w| для любой пары"), &c.NormalisedAny},
    };
    for (const auto& [measure, found] : measures) {
        // A measure without a reversal keeps its row, but with two cells instead of seven.
        if (!*found) {
            rows.push_back({Text(measure), Text(NoValueText())});
            continue;
        }
        const TCriticalReversal& r = **found;
        rows.push_back({Text(measure), Text(name(r.Criterion)), Text(Pair(r.I, r.J)),
                        Fixed(r.Delta, 4), Fixed(r.DeltaPercent, 2), Fixed(r.NewWeight, 4),
                        Fixed(r.WeightChange, 4)});
    }
    SetTable({QStringLiteral("Мера"), QStringLiteral("Критерий"), QStringLiteral("Пара"),
              QStringLiteral("δ"), QStringLiteral("δ, %"), QStringLiteral("Вес x*"),
              QStringLiteral("x* − w")},
             std::move(rows));
}

void TCriticalityModel::Set(const TSensitivity& sensitivity, const QStringList& criteria)
{
    std::vector<std::vector<TCell>> rows;
    for (const TCriterionSensitivity& k : sensitivity.Criteria) {
        const TCriticality& d = k.Criticality;
        // On a tie the word takes the coefficient's place and Coefficient is not read; the degree
        // is still shown.
        rows.push_back({Text(CriterionName(criteria, d.Criterion)), Fixed(k.Weight, 4),
                        Fixed(d.Degree, 2),
                        d.Tie ? Text(QStringLiteral("равенство")) : Fixed(d.Coefficient, 4)});
    }
    SetTable({QStringLiteral("Критерий"), QStringLiteral("Вес"),
              QStringLiteral("Степень критичности, %"), QStringLiteral("Коэффициент")},
             std::move(rows));
}

} // namespace kelm
