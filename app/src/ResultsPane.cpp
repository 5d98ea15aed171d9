// SPDX-License-Identifier: MIT
#include "ResultsPane.h"
#include "BlankWrapping.h"

#include <QMetaObject>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <utility>

namespace kelm
{

namespace
{

/// The characters by which a document marks where a frame begins and ends.
constexpr QChar BeginningOfFrame(0xFDD0);
constexpr QChar EndOfFrame(0xFDD1);

/// The lines a text becomes once a cursor inserts it into a document: it starts a block at
/// each line break (LF, CR LF, a lone CR, the paragraph separator and the frame marks), and
/// a line separator inside a block ends a line of the file too.
QStringList LinesOnceInserted(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const auto endBlock = [&](qsizetype end) {
        lines += text.mid(start, end - start).split(QChar::LineSeparator);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            endBlock(i);
            start = ++i + 1;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
                   c == QChar::ParagraphSeparator || c == BeginningOfFrame || c == EndOfFrame) {
            endBlock(i);
            start = i + 1;
        }
    }
    endBlock(text.size());
    return lines;
}

} // namespace

TResultsPane::TResultsPane(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChanged, this, &TResultsPane::OnContentsChanged);
}

void TResultsPane::OnContentsChanged()
{
    if (inserting_)
        return;
    // The user may empty the pane by editing it; it then holds no lines any more.
    if (document()->isEmpty())
        hasLines_ = false;
    endsWithAppendedLine_ = false;
}

void TResultsPane::Clear()
{
    pendingLines_.clear();
    inserting_ = true;
    clear();
    inserting_ = false;
    hasLines_ = false;
}

void TResultsPane::Append(const QString& line)
{
    pendingLines_.append(line);
    if (updateDepth_ == 0 && !flushQueued_) {
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, &TResultsPane::Flush, Qt::QueuedConnection);
    }
}

void TResultsPane::Flush()
{
    flushQueued_ = false;
    if (pendingLines_.isEmpty())
        return;
    const QStringList lines = std::exchange(pendingLines_, {});
    InsertLines(lines);
}

void TResultsPane::BeginUpdate()
{
    if (updateDepth_++ == 0)
        setUpdatesEnabled(false);
}

void TResultsPane::EndUpdate()
{
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    Flush();
    setUpdatesEnabled(true);
    viewport()->update();
}

void TResultsPane::InsertLines(const QStringList& lines)
{
    QTextDocument* doc = document();
    inserting_ = true;
    // What the commands write is not the user's editing: keeping it undoable would hold
    // another copy of a large report.
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    if (hasLines_ || !doc->isEmpty())
        cursor.insertBlock();
    cursor.insertText(WrapOnlyAtBlanks(lines));
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
    inserting_ = false;
    hasLines_ = true;
    endsWithAppendedLine_ = true;
}

QMimeData* TResultsPane::createMimeDataFromSelection() const
{
    // What is copied is the text as Save writes it.
    auto* data = new QMimeData;
    data->setText(WithoutJoiners(textCursor().selection().toPlainText()));
    return data;
}

QStringList TResultsPane::Lines() const
{
    const QTextDocument* doc = document();
    QStringList lines;
    if (doc->isEmpty()) {
        if (hasLines_)
            lines += QString();
    } else {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            // A line break typed inside a paragraph (Shift+Enter) is a line break of the file.
            lines += WithoutJoiners(block.text()).split(QChar::LineSeparator);
        }
    }
    if (updateDepth_ == 0 && !pendingLines_.isEmpty()) {
        // Save reads the pane at once, without waiting for the loop: the lines not yet
        // inserted go after a new line break, as inserting them will put them.
        lines += LinesOnceInserted(pendingLines_.join(QLatin1Char('\n')));
        return lines;
    }
    // A line break typed at the end ends the last line; it starts no empty line of its own.
    if (!endsWithAppendedLine_ && lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace kelm
