// SPDX-License-Identifier: MIT
#pragma once

#include <QTableView>

namespace kelm
{

/// A table of results whose selection Ctrl+C copies as tab-separated text, one line per
/// row of the selection's bounding rectangle (cells outside the selection left empty), so
/// that it pastes into a spreadsheet cell by cell.
class TCopyableTableView : public QTableView
{
    Q_OBJECT
public:
    explicit TCopyableTableView(QWidget* parent = nullptr);

    /// The selection as the clipboard gets it.
    QString SelectionText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kelm
