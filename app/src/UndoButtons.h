// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace kelm
{

/// The Undo and Redo of an editing window: two buttons, «Отм&енить» and «Пов&торить», and
/// the keys Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y wherever the focus is in the window (a text
/// field being typed in keeps them for its own text, as text fields do).
class TUndoButtons : public QObject
{
    Q_OBJECT
public:
    TUndoButtons(QWidget& window, std::function<void()> undo, std::function<void()> redo);

    /// Enables the buttons and names in their tooltips what they would undo or redo (an
    /// empty text: nothing to).
    void Show(const QString& undoText, const QString& redoText);

    QPushButton* UndoButton() const { return undoButton_; }
    QPushButton* RedoButton() const { return redoButton_; }

private:
    QPushButton* undoButton_ = nullptr;
    QPushButton* redoButton_ = nullptr;
};

} // namespace kelm
