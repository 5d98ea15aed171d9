// SPDX-License-Identifier: MIT
#include "JudgementGridModel.h"
#include "HighlightFont.h"

#include "kelm/documents/MatrixSaving.h"
#include "kelm/insight/VerbalScale.h"

#include <QBrush>
#include <QColor>

#include <cmath>

namespace kelm
{

// Presents a matrix of pairwise judgements as an editable square grid and supplies the item
// labels. Typed text runs from setData() to Enter(), which parses it, and on to SetValue(), which
// stores the judgement above the diagonal and emits Edited. An empty or "?" entry branches off in
// Enter() and marks the pair missing instead. A refusal comes back as message text, which
// setData() passes on through Refused. Values, colours and tooltips are worked out from the matrix
// on request, with the highlight and the read-only flag kept in the model.
QString ItemCaption(int item)
{
    return QStringLiteral("O.%1").arg(item + 1);
}

QString ItemTitle(int item, const QStringList& names)
{
    // names.value() gives an empty string for an index outside the list, and trimming then removes
    // the joining space: item 0 without a name becomes "O.1".
    return (ItemCaption(item) + QLatin1Char(' ') + names.value(item)).trimmed();
}

TJudgementGridModel::TJudgementGridModel(TJudgementMatrix& matrix, const TNumberStyle& style,
                                         QObject* parent)
    : QAbstractTableModel(parent), matrix_(matrix), style_(style)
{
}

void TJudgementGridModel::Reset()
{
    beginResetModel();
    // The matrix may have shrunk since the highlight was set. With an order of 3 the last valid
    // index is 2, so a highlight on (1, 3) is dropped here, before views start reading again.
    if (highlight_ &&
        (highlight_->first >= matrix_.Order() || highlight_->second >= matrix_.Order()))
        highlight_.reset();
    endResetModel();
}

void TJudgementGridModel::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    Reset();
}

void TJudgementGridModel::SetHighlight(std::optional<std::pair<int, int>> cell)
{
    if (cell == highlight_)
        return;
    // The new highlight is stored before any signal goes out, because a view may call data() while
    // handling dataChanged and must already see the old pair as plain.
    const std::optional<std::pair<int, int>> old = std::exchange(highlight_, cell);
    if (old)
        CellChanged(old->first, old->second);
    if (cell)
        CellChanged(cell->first, cell->second);
}

void TJudgementGridModel::CellChanged(int row, int column)
{
    // Both cells of a pair show one judgement from opposite sides, so a change to either one has
    // to repaint its mirror as well.
    const QModelIndex upper = index(row, column);
    const QModelIndex lower = index(column, row);
    emit dataChanged(upper, upper);
    emit dataChanged(lower, lower);
}

std::optional<QString> TJudgementGridModel::Enter(int row, int column, const QString& text)
{
    // Checked before parsing, so that text typed into a locked cell is answered with this message
    // and not with one about its format.
    if (readOnly_ || row == column || row < 0 || column < 0 || row >= matrix_.Order() ||
        column >= matrix_.Order())
        return QStringLiteral("эту клетку изменить нельзя");
    if (text.trimmed().isEmpty() || text.trimmed() == QLatin1String("?")) {
        // An empty cell: the judgement is missing, completed from the others.
        const int i = std::min(row, column);
        const int j = std::max(row, column);
        if (const std::optional<QString> problem = matrix_.SetMissing(i, j))
            return *problem;
        emit dataChanged(index(0, 0), index(matrix_.Order() - 1, matrix_.Order() - 1));
        emit Edited(i, j);
        return std::nullopt;
    }
    const std::optional<double> typed = ParseJudgement(text, style_);
    if (!typed)
        return QStringLiteral("«%1» - не суждение: введите число не меньше 1 (например, 3) или "
                              "1/k (например, 1/3)")
            .arg(text.trimmed());
    if (const std::optional<QString> problem = SetValue(row, column, *typed))
        return QStringLiteral("«%1» нельзя записать в файл матрицы: %2")
            .arg(text.trimmed(), *problem);
    return std::nullopt;
}

std::optional<QString> TJudgementGridModel::SetValue(int row, int column, double value)
{
    if (readOnly_ || row == column || row < 0 || column < 0 || row >= matrix_.Order() ||
        column >= matrix_.Order())
        return QStringLiteral("эту клетку изменить нельзя");
    // A value below the diagonal is the judgement of its upper partner, reversed.
    const bool lower = row > column;
    // Only the cell above the diagonal is written. Entering 4 at row 2, column 0 gives i = 0, j =
    // 2 and stores 1 / 4 = 0.25 there.
    const int i = lower ? column : row;
    const int j = lower ? row : column;
    const double upper = lower ? 1 / value : value;
    // The check runs on the reciprocal, not on the typed number, since that is what gets stored.
    // On a problem the function leaves before the matrix is touched or a signal sent.
    if (const std::optional<QString> problem = JudgementProblem(upper))
        return problem;
    matrix_.SetJudgement(i, j, upper);
    CellChanged(i, j);
    emit Edited(i, j);
    return std::nullopt;
}

int TJudgementGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : matrix_.Order();
}

int TJudgementGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : matrix_.Order();
}

QVariant TJudgementGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const double value = matrix_.Value(row, column);
    // The highlight matches in either order, so setting (0, 2) also marks (2, 0).
    const bool highlighted =
        highlight_ && ((highlight_->first == row && highlight_->second == column) ||
                       (highlight_->first == column && highlight_->second == row));
    switch (role) {
    case Qt::DisplayRole:
        // Brackets mark a value that was not entered as a judgement.
        if (matrix_.IsMissing(row, column))
            return QStringLiteral("(%1)").arg(JudgementText(value, style_));
        return JudgementText(value, style_);
    case Qt::EditRole:
        // The editor opens blank on a missing cell. Closing it untouched then equals this text in
        // setData(), which counts as no edit, so the pair stays missing.
        if (matrix_.IsMissing(row, column))
            return QString();
        return JudgementText(value, style_);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole: {
        // The judgement in numbers, then in words on Saaty's verbal scale.
        const QString rowItem = ItemTitle(row, matrix_.Names());
        const QString columnItem = ItemTitle(column, matrix_.Names());
        QString tip = QStringLiteral("%1 против %2: %3")
                          .arg(rowItem, columnItem, JudgementText(value, style_));
        if (row != column && value > 0)
            tip += QStringLiteral("\n") +
                   VerbalJudgement(value, rowItem, columnItem, style_.Separator);
        return tip;
    }
    // The first match wins: highlight, then diagonal, then a pair that disagrees, then the shading
    // below the diagonal. Reordering these tests would let a weaker mark hide a stronger one.
    case Qt::BackgroundRole: {
        if (highlighted)
            return QBrush(QColor(255, 200, 90));
        if (row == column)
            return QBrush(QColor(225, 225, 225));
        const double partner = matrix_.Value(column, row);
        // Mirrored values should multiply to 1. For 3 and 0.333 the product is 0.999, off by
        // 0.001, so both cells turn red, while rounding noise within 1e-9 passes. Writing the test
        // as a negated <= also flags NaN, for which a plain > would be false.
        if (!(std::fabs(static_cast<long double>(value) * partner - 1) <= 1e-9L))
            return QBrush(QColor(255, 190, 190));
        if (row > column)
            return QBrush(QColor(242, 242, 242));
        return {};
    }
    case Qt::ForegroundRole:
        // Tested before the lower-half colour, so a missing pair looks the same on both sides of
        // the diagonal.
        if (matrix_.IsMissing(row, column))
            return QBrush(QColor(150, 150, 150));
        if (row > column)
            return QBrush(QColor(100, 100, 100));
        return {};
    case Qt::FontRole:
        return HighlightFont(highlighted);
    default:
        return {};
    }
}

bool TJudgementGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The editor shows the current text; leaving it unchanged is no edit.
    if (value.toString().trimmed() == data(index, Qt::EditRole).toString())
        return false;
    // On success Enter() has already emitted the change signals, so nothing more is sent from
    // here.
    if (const std::optional<QString> problem =
            Enter(index.row(), index.column(), value.toString())) {
        emit Refused(*problem);
        return false;
    }
    return true;
}

Qt::ItemFlags TJudgementGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The diagonal compares an item with itself and stays locked even when the grid is editable,
    // matching the refusal in Enter().
    if (!readOnly_ && index.row() != index.column())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TJudgementGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Column headers show just the short caption, so the tooltip is where their item name can be
    // read.
    if (role == Qt::ToolTipRole)
        return matrix_.Names().value(section);
    if (role != Qt::DisplayRole)
        return {};
    const QString name = matrix_.Names().value(section);
    // Without a name the row falls through to the bare caption, which avoids a trailing space.
    if (orientation == Qt::Vertical && !name.isEmpty())
        return ItemCaption(section) + QLatin1Char(' ') + name;
    return ItemCaption(section);
}

} // namespace kelm
