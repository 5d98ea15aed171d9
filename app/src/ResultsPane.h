// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace kelm
{

/// The results pane: the text the commands append, which the user may edit, and which Save
/// writes. Appended lines are inserted in batches: inside an update bracket when it closes,
/// outside one when the event loop next runs. A command runs to its end before the loop
/// runs, so one insertion takes all the lines it appends in one go; inserting each line on
/// its own makes a large report slow to show. Appended lines wrap on screen only at blanks,
/// never inside an item label or a number.
class TResultsPane : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TResultsPane(QWidget* parent = nullptr);

    /// Empties the pane, the lines not yet inserted included.
    void Clear();
    /// Adds a line at the end of the pane.
    void Append(const QString& line);
    /// Update brackets nest; the pane repaints once the outermost one closes.
    void BeginUpdate();
    void EndUpdate();
    /// Inserts the lines appended but not yet inserted, so that the pane shows them now.
    void Flush();

    /// The pane's text as lines, as Save writes them: an empty pane has no lines. Inside an
    /// update bracket they are the lines the pane showed when the bracket opened; outside
    /// one, the lines not yet inserted are counted as if they were.
    QStringList Lines() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    /// Appends lines as new lines at the end of the document.
    void InsertLines(const QStringList& lines);
    void OnContentsChanged();

    int updateDepth_ = 0;
    /// Lines appended but not yet inserted.
    QStringList pendingLines_;
    bool flushQueued_ = false;
    /// Whether the pane holds lines although its text may be empty (one empty line).
    bool hasLines_ = false;
    /// Whether the last line is one a command appended (the user has not edited since).
    bool endsWithAppendedLine_ = false;
    /// Set while the pane itself changes its document, which is not the user's editing.
    bool inserting_ = false;
};

} // namespace kelm
