// SPDX-License-Identifier: MIT
#include "UndoButtons.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace kelm
{

// Builds two buttons and three window-wide shortcuts that all lead to the same two callbacks, one
// for undo and one for redo. The buttons are children of the window but are not placed here, so
// the owner fetches them through the accessors and lays them out. Show switches only the buttons.
// The shortcuts stay active, so the callbacks must cope with being run when there is nothing to
// undo or redo.
TUndoButtons::TUndoButtons(QWidget& window, std::function<void()> undo, std::function<void()> redo)
    : QObject(&window)
{
    undoButton_ = new QPushButton(QStringLiteral("Отм&енить"), &window);
    undoButton_->setObjectName(QStringLiteral("UndoButton"));
    redoButton_ = new QPushButton(QStringLiteral("Пов&торить"), &window);
    redoButton_->setObjectName(QStringLiteral("RedoButton"));
    connect(undoButton_, &QPushButton::clicked, this, undo);
    connect(redoButton_, &QPushButton::clicked, this, redo);
    const auto add = [&](const QKeySequence& keys, const char* name,
                         const std::function<void()>& run) {
        auto* shortcut = new QShortcut(keys, &window);
        shortcut->setObjectName(QLatin1String(name));
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), "UndoShortcut", undo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "RedoShortcut", redo);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), "RedoShortcutY", redo);
    // Both buttons start disabled, until the owner calls Show with the first text.
    Show(QString(), QString());
}

void TUndoButtons::Show(const QString& undoText, const QString& redoText)
{
    // An empty text is the only sign that a direction has nothing to do; it both disables the
    // button and picks the tooltip.
    undoButton_->setEnabled(!undoText.isEmpty());
    redoButton_->setEnabled(!redoText.isEmpty());
    undoButton_->setToolTip(undoText.isEmpty()
                                ? QStringLiteral("Отменять нечего (Ctrl+Z)")
                                : QStringLiteral("Отменить: %1 (Ctrl+Z)").arg(undoText));
    redoButton_->setToolTip(redoText.isEmpty()
                                ? QStringLiteral("Повторять нечего (Ctrl+Shift+Z)")
                                : QStringLiteral("Повторить: %1 (Ctrl+Shift+Z)").arg(redoText));
}

} // namespace kelm
