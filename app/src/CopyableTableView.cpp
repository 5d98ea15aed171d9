// SPDX-License-Identifier: MIT
#include "CopyableTableView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <map>
#include <vector>

namespace kelm
{

namespace
{

/// The first cell of each row of model, in the order a view shows them: a tree's rows
/// each followed by its sub-rows.
void AddRows(const QAbstractItemModel& model, const QModelIndex& parent,
             std::vector<QModelIndex>& rows)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex first = model.index(row, 0, parent);
        rows.push_back(first);
        if (model.hasChildren(first))
            AddRows(model, first, rows);
    }
}

/// A tab or a line break inside a cell would split it in the pasted table.
QString OneCell(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

class TCopyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(
                SelectionText(*static_cast<QAbstractItemView*>(watched)));
            return true;
        }
        return false;
    }
};

} // namespace

QString SelectionText(const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    const QModelIndexList selected =
        view.selectionModel() ? view.selectionModel()->selectedIndexes() : QModelIndexList();
    if (!model || selected.isEmpty())
        return {};
    std::vector<QModelIndex> rows;
    // A table's rows are its model's rows: no walk is needed to place them.
    const bool tree =
        std::any_of(selected.begin(), selected.end(),
                    [](const QModelIndex& index) { return index.parent().isValid(); }) ||
        model->hasChildren(model->index(0, 0));
    if (tree)
        AddRows(*model, QModelIndex(), rows);
    std::map<QModelIndex, int> position;
    for (int k = 0; k < int(rows.size()); ++k)
        position[rows[size_t(k)]] = k;
    const auto rowOf = [&](const QModelIndex& index) {
        return tree ? position.at(index.siblingAtColumn(0)) : index.row();
    };

    int top = rowOf(selected.first()), bottom = top;
    int left = selected.first().column(), right = left;
    std::map<std::pair<int, int>, QString> cells;
    for (const QModelIndex& index : selected) {
        const int row = rowOf(index);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, index.column());
        right = std::max(right, index.column());
        cells[{row, index.column()}] = OneCell(index.data(Qt::DisplayRole).toString());
    }
    QStringList header;
    for (int column = left; column <= right; ++column)
        header << OneCell(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column > left)
                text += QLatin1Char('\t');
            const auto found = cells.find({row, column});
            if (found != cells.end())
                text += found->second;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void CopySelectionOnCtrlC(QAbstractItemView& view)
{
    view.installEventFilter(new TCopyFilter(&view));
}

TCopyableTableView::TCopyableTableView(QWidget* parent) : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns are sized from the first rows only: a reversal table of a large hierarchy has
    // thousands, of much the same widths.
    horizontalHeader()->setResizeContentsPrecision(64);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    CopySelectionOnCtrlC(*this);
}

} // namespace kelm
