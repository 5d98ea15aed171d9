// SPDX-License-Identifier: MIT
#pragma once

#include <QTableView>

class QAbstractItemView;

namespace kelm
{

/// The selection of view as Ctrl+C copies it: tab-separated text, a header line of the
/// columns' titles, then one line per row of the selection's bounding rectangle (cells
/// outside the selection left empty; a tree's rows in the order shown, its sub-rows
/// included), each cell as displayed (numbers with the user's decimal separator), so that
/// it pastes into a spreadsheet cell by cell under the right headings.
QString SelectionText(const QAbstractItemView& view);

/// Ctrl+C copies the selection of view as SelectionText, in place of the current cell alone.
void CopySelectionOnCtrlC(QAbstractItemView& view);

/// A table of results, read-only, whose selection Ctrl+C copies (CopySelectionOnCtrlC).
class TCopyableTableView : public QTableView
{
    Q_OBJECT
public:
    explicit TCopyableTableView(QWidget* parent = nullptr);
};

} // namespace kelm
