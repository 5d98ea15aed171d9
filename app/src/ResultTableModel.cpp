// SPDX-License-Identifier: MIT
#include "ResultTableModel.h"
#include "HighlightFont.h"

#include "kelm/model/NumberFormat.h"

#include <QBrush>
#include <QColor>

namespace kelm
{

// Serves result rows to Qt views, either handed over whole or made one at a time on demand. A
// derived model calls one of the two SetTable overloads, which swap the headers, rows and row
// maker inside a model reset. data() then answers from the stored cells, first making a row that
// is still empty. The cell helpers pair the text shown with the value behind it.
QString NoValueText()
{
    return QStringLiteral("—");
}

TResultTableModel::TResultTableModel(const TNumberStyle& style, QObject* parent)
    : QAbstractTableModel(parent), style_(style)
{
}

int TResultTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent, which is a cell, gets 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant TResultTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= rows_.size())
        return {};
    // A reference, so that the row made below stays in rows_ and is not made again; a maker that
    // returns an empty row is asked anew each time.
    std::vector<TCell>& row = rows_[size_t(index.row())];
    if (row.empty() && makeRow_)
        row = makeRow_(index.row());
    // A row may be shorter than the headers; its missing cells come out blank.
    if (size_t(index.column()) >= row.size())
        return {};
    const TCell& cell = row[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return cell.Text;
    case Qt::UserRole:
        return cell.Value;
    case Qt::TextAlignmentRole:
        return cell.Number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                           : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::BackgroundRole:
        // With highlighted_ at -1 no row matches, since a valid index has a row of 0 or more.
        if (index.row() == highlighted_)
            return QBrush(QColor(255, 236, 160));
        return {};
    case Qt::FontRole:
        return HighlightFont(index.row() == highlighted_);
    default:
        return {};
    }
}

QVariant TResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // value() gives an empty string for a section past the last header.
    if (orientation == Qt::Horizontal)
        return headers_.value(section);
    return section + 1;
}

void TResultTableModel::SetTable(QStringList headers, std::vector<std::vector<TCell>> rows,
                                 int highlighted)
{
    beginResetModel();
    headers_ = std::move(headers);
    rows_ = std::move(rows);
    // A maker left from the former table would fill this table's empty rows.
    makeRow_ = nullptr;
    highlighted_ = highlighted;
    endResetModel();
}

void TResultTableModel::SetTable(QStringList headers, int count,
                                 std::function<std::vector<TCell>(int row)> row)
{
    beginResetModel();
    headers_ = std::move(headers);
    // Each row starts empty, which marks it as not made yet; a negative count gives no rows.
    rows_.assign(size_t(std::max(count, 0)), {});
    makeRow_ = std::move(row);
    highlighted_ = -1;
    endResetModel();
}

TResultTableModel::TCell TResultTableModel::Fixed(long double value, int decimals) const
{
    // QVariant has no long double, so the value is narrowed to double while the text is formatted
    // from the full figure.
    return {style_.Fixed(value, 0, decimals), QVariant(double(value)), true};
}

TResultTableModel::TCell TResultTableModel::Fixed(const std::optional<long double>& value,
                                                  int decimals) const
{
    // Number stays true, so the dash is aligned right like the figures of its column.
    if (!value)
        return {NoValueText(), {}, true};
    return Fixed(*value, decimals);
}

TResultTableModel::TCell TResultTableModel::Fixed(const std::optional<double>& value,
                                                  int decimals) const
{
    if (!value)
        return {NoValueText(), {}, true};
    return Fixed(static_cast<long double>(*value), decimals);
}

TResultTableModel::TCell TResultTableModel::Int(long long value)
{
    return {QString::number(value), QVariant(value), true};
}

TResultTableModel::TCell TResultTableModel::Text(const QString& text)
{
    return {text, QVariant(text), false};
}

TResultTableModel::TCell TResultTableModel::YesNo(bool value)
{
    return {value ? QStringLiteral("да") : QStringLiteral("нет"), QVariant(value), false};
}

} // namespace kelm
