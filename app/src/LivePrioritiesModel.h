// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include <vector>

namespace kelm
{

/// The priorities of the items: label and name, the number, and a bar in the last column
/// whose length is the priority against the largest one (BarRole).
class TLivePrioritiesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, ValueColumn, BarColumn, ColumnCount };
    /// The bar's length in the bar column: the priority over the largest priority, 0 to 1.
    static constexpr int BarRole = Qt::UserRole + 1;

    explicit TLivePrioritiesModel(const TNumberStyle& style, QObject* parent = nullptr);

    /// Empty priorities clear the table (an analysis that failed).
    void SetPriorities(const QStringList& names, const std::vector<long double>& priorities);
    const std::vector<long double>& Priorities() const { return priorities_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TNumberStyle style_;
    QStringList names_;
    std::vector<long double> priorities_;
    long double largest_ = 0;
};

/// Paints the bar of TLivePrioritiesModel's bar column.
class TBarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace kelm
