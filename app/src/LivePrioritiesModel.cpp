// SPDX-License-Identifier: MIT
#include "LivePrioritiesModel.h"
#include "JudgementGridModel.h"

#include "kelm/model/NumberFormat.h"

#include <QPainter>

#include <algorithm>

namespace kelm
{

// Serves the items' priorities to a table view and paints their bars. SetPriorities stores the
// names, the numbers and the largest number together, and data() answers the view from them. The
// bar column gives its share only under BarRole, which TBarDelegate reads back to size the bar.
// The row count follows the priorities, not the names.
TLivePrioritiesModel::TLivePrioritiesModel(const TNumberStyle& style, QObject* parent)
    : QAbstractTableModel(parent), style_(style)
{
}

void TLivePrioritiesModel::SetPriorities(const QStringList& names,
                                         const std::vector<long double>& priorities)
{
    // While the row counts stay the same, dataChanged is enough and the view keeps its selection;
    // a reset would drop it. When they differ, the stored data must change between beginResetModel
    // and endResetModel.
    const bool sameRows = names.size() == names_.size() && priorities.size() == priorities_.size();
    if (!sameRows)
        beginResetModel();
    names_ = names;
    priorities_ = priorities;
    // max_element gives end() for an empty vector, which must not be dereferenced.
    largest_ = priorities.empty() ? 0 : *std::max_element(priorities.begin(), priorities.end());
    if (!sameRows)
        endResetModel();
    else if (!priorities_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int TLivePrioritiesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(priorities_.size());
}

int TLivePrioritiesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TLivePrioritiesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const long double priority = priorities_[size_t(index.row())];
    switch (index.column()) {
    case NameColumn:
        if (role == Qt::DisplayRole) {
            // value() gives an empty string for a row past the end of the names, so that item
            // shows its label alone.
            const QString name = names_.value(index.row());
            return name.isEmpty() ? ItemCaption(index.row())
                                  : ItemCaption(index.row()) + QLatin1Char(' ') + name;
        }
        return {};
    case ValueColumn:
        if (role == Qt::DisplayRole)
            return style_.Fixed(priority, 0, 4);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case BarColumn:
        // Priorities 0.5, 0.3 and 0.2 give shares 1.0, 0.6 and 0.4; the test keeps a largest of 0
        // from being a divisor.
        if (role == BarRole)
            return largest_ > 0 ? double(priority / largest_) : 0.0;
        return {};
    default:
        return {};
    }
}

QVariant TLivePrioritiesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Элемент");
    case ValueColumn:
        return QStringLiteral("Приоритет");
    default:
        return QString();
    }
}

void TBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, QModelIndex());
    const double share = std::clamp(index.data(TLivePrioritiesModel::BarRole).toDouble(), 0.0, 1.0);
    QRect bar = option.rect.adjusted(2, 3, -2, -3);
    // In a cell 104 pixels wide the margins leave 100, so a share of 0.6 paints 60.
    bar.setWidth(int(bar.width() * share));
    painter->fillRect(bar, QColor(70, 130, 180));
}

} // namespace kelm
