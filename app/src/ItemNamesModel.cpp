// SPDX-License-Identifier: MIT
#include "ItemNamesModel.h"
#include "JudgementGridModel.h"

namespace kelm
{

// Serves the item names held by the matrix as an editable one-column table. The model keeps no
// copy: data() reads matrix_ each time, and setData() writes through SetName before it emits
// dataChanged and Renamed, so a listener finds the new name in place. The matrix is held by
// reference and must outlive the model. Code that changes the matrix by another route has to call
// Reset() afterwards, or views go on showing what they read before.
TItemNamesModel::TItemNamesModel(TJudgementMatrix& matrix, QObject* parent)
    : QAbstractTableModel(parent), matrix_(matrix)
{
}

void TItemNamesModel::Reset()
{
    beginResetModel();
    endResetModel();
}

void TItemNamesModel::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    // Editability shows up only through flags(), so the reset makes views ask for it again.
    Reset();
}

int TItemNamesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : matrix_.Order();
}

int TItemNamesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant TItemNamesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return matrix_.Names().value(index.row());
}

bool TItemNamesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || readOnly_)
        return false;
    // A line break would end the name line in the file.
    QString name = value.toString();
    // Each character is replaced separately, so a pasted "\r\n" becomes two spaces.
    name.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The comparison comes after the replacement, and an unchanged name emits no Renamed.
    if (name == matrix_.Names().value(index.row()))
        return false;
    matrix_.SetName(index.row(), name);
    emit dataChanged(index, index);
    emit Renamed(index.row());
    return true;
}

Qt::ItemFlags TItemNamesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly_)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TItemNamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return QStringLiteral("Название");
    return ItemCaption(section);
}

} // namespace kelm
