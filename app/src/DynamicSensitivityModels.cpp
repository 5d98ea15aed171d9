// SPDX-License-Identifier: MIT
#include "DynamicSensitivityModels.h"
#include "TabParts.h"

#include "kelm/insight/DynamicSensitivityReport.h"

namespace kelm
{

namespace
{

// Prepares what the dynamic sensitivity tab lists: objects under the moved and the original
// weights, two objects compared criterion by criterion, and the crossings as sentences. The two
// tables are built in full at each Set, while the crossing list stores its data and writes a
// sentence only when a view asks for that row. Items and criteria are numbered from 1, the name
// lists from 0.
QString Named(const QString& label, const QString& name)
{
    return label + QLatin1Char(' ') + name;
}

} // namespace

void TWhatIfModel::Set(const TWeightProblem& problem, const TWeightOutcome& before,
                       const TWeightOutcome& now)
{
    std::vector<std::vector<TCell>> rows;
    // Rows follow the object numbers, not the ranking, so an object keeps its row while the
    // weights move. Both outcomes must cover the same objects, since one index reads both.
    for (size_t i = 0; i < now.Overall.size(); ++i)
        rows.push_back({Text(Named(LabelOf(int(i + 1)), problem.Objects.value(int(i)))),
                        Fixed(now.Overall[i], 4), Int(now.Ranks[i]), Fixed(before.Overall[i], 4),
                        Int(before.Ranks[i])});
    SetTable({QStringLiteral("Объект"), QStringLiteral("Приоритет"), QStringLiteral("Место"),
              QStringLiteral("Исходный приоритет"), QStringLiteral("Исходное место")},
             std::move(rows));
}

void THeadToHeadModel::Set(const TWeightProblem& problem, const THeadToHead& comparison)
{
    // Object 0 means neither: the criterion, or the total, favours no one.
    const auto favours = [](int object) {
        return object == 0 ? Text(NoValueText()) : Text(LabelOf(object));
    };
    std::vector<std::vector<TCell>> rows;
    for (const THeadToHeadRow& row : comparison.Rows)
        rows.push_back({Text(Named(LabelOf(row.Criterion, ItemKind::Criterion),
                                   problem.Criteria.value(row.Criterion - 1))),
                        Fixed(row.Weight, 4), Fixed(row.LocalA, 4), Fixed(row.LocalB, 4),
                        Fixed(row.Contribution, 4), favours(row.Favours)});
    // The total shares the columns of the criteria: overall priorities stand under the local ones,
    // the difference under the contributions, and the weight stays empty. It is added even when
    // there are no criterion rows, so total below is at least 0.
    rows.push_back({Text(QStringLiteral("Итого P(%1) − P(%2)")
                             .arg(LabelOf(comparison.A), LabelOf(comparison.B))),
                    Text(QString()), Fixed(comparison.OverallA, 4), Fixed(comparison.OverallB, 4),
                    Fixed(comparison.Difference, 4), favours(comparison.Ahead)});
    // The total stands out.
    const int total = int(rows.size()) - 1;
    SetTable({QStringLiteral("Критерий"), QStringLiteral("Вес"), LabelOf(comparison.A),
              LabelOf(comparison.B), QStringLiteral("Вклад"), QStringLiteral("В пользу")},
             std::move(rows), total);
}

TCrossingListModel::TCrossingListModel(const TNumberStyle& style, QObject* parent)
    : QAbstractListModel(parent), style_(style)
{
}

void TCrossingListModel::Set(std::vector<std::pair<int, TCrossing>> crossings)
{
    // The whole list is replaced, so a reset tells the views to drop their old indexes before the
    // storage changes.
    beginResetModel();
    crossings_ = std::move(crossings);
    endResetModel();
}

int TCrossingListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(crossings_.size());
}

QVariant TCrossingListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(crossings_.size()))
        return {};
    const auto& [criterion, crossing] = crossings_[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return CrossingSentence(crossing, criterion, style_);
    // The bare weight of the crossing, so that a caller need not parse it out of the sentence.
    if (role == Qt::UserRole)
        return double(crossing.X);
    return {};
}

} // namespace kelm
