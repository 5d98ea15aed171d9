// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QMenu;

namespace kelm
{

class TForm1;
class THierarchyBuilder;
class TMatrixEditor;

/// The Tools items that make judgements: a new matrix, a matrix file opened for editing, a
/// new hierarchy. Each opens a non-modal window of its own beside the main window, whose
/// "Анализ" runs the command in the main window.
class TEditorItems : public QObject
{
    Q_OBJECT
public:
    TEditorItems(TForm1& form, QMenu& tools);

    TMatrixEditor* NewMatrix();
    /// Asks for a matrix file; nullptr when the dialog is cancelled or the file cannot be read
    /// (its error shown in the error box).
    TMatrixEditor* EditMatrix();
    THierarchyBuilder* NewHierarchy();

    /// Closes every window the items opened, each asking about its unsaved changes; false
    /// when the user keeps one open.
    bool CloseAll();

private:
    TMatrixEditor* CreateEditor();
    void Track(QWidget* window);

    TForm1& form_;
    QList<QPointer<QWidget>> windows_;
};

} // namespace kelm
