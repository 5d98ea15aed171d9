// SPDX-License-Identifier: MIT
#include "EditorItems.h"

#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/app/SaveFolders.h"

#include "FileDialogs.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

namespace kelm
{

// Adds three items to the tools menu and opens from them the windows in which matrices and
// hierarchies are made. Each window is a child of the main form and gets callbacks that lead back
// to it for dialogs and for analysis. Editors are built in CreateEditor, those a hierarchy builder
// asks for included, so that Track records them all. CloseAll later walks that list of guarded
// pointers, which turn null when a window is destroyed.
TEditorItems::TEditorItems(TForm1& form, QMenu& tools) : QObject(&form), form_(form)
{
    tools.addSeparator();
    const auto addItem = [&](const char* name, const QString& caption, auto handler) {
        QAction* action = tools.addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    addItem("mmNewMatrix", QStringLiteral("&Новая матрица…"), [this] { NewMatrix(); });
    addItem("mmEditMatrix", QStringLiteral("Открыть матрицу для п&равки…"),
            [this] { EditMatrix(); });
    addItem("mmNewHierarchy", QStringLiteral("Новая &иерархия…"), [this] { NewHierarchy(); });
}

void TEditorItems::Track(QWidget* window)
{
    // Entries of windows destroyed since the last call are null by now; dropping them keeps the
    // list from growing with each window opened.
    windows_.removeAll(nullptr);
    windows_.append(window);
}

TMatrixEditor* TEditorItems::CreateEditor()
{
    auto* editor = new TMatrixEditor(form_.DecimalSeparator(), &form_);
    // A new matrix is proposed where matrices were saved last, else among the documents: the
    // program's own Data folder may not be the user's to write.
    editor->StartFolder = ProposedFolder(TSaveKind::Matrix);
    TForm1* form = &form_;
    editor->DialogAnswer = [form](QFileDialog& dialog) -> std::optional<QString> {
        // The form's DialogAnswer is looked up at each call, not copied when the editor is made,
        // so one set later also serves the editors already open.
        if (form->DialogAnswer)
            return form->DialogAnswer(dialog);
        return RunFileDialog(dialog);
    };
    editor->Analyse = [form](const QString& path, bool detailed) {
        form->AnalyseMatrixFile(path, detailed);
    };
    Track(editor);
    return editor;
}

TMatrixEditor* TEditorItems::NewMatrix()
{
    TMatrixEditor* editor = CreateEditor();
    editor->show();
    return editor;
}

TMatrixEditor* TEditorItems::EditMatrix()
{
    const std::optional<QString> chosen =
        form_.ChooseMatrixFile(QStringLiteral("Открыть матрицу для правки"),
                               form_.ProgramFolder() + QStringLiteral("Data"));
    if (!chosen)
        return nullptr;
    // Made only once a file is chosen: a cancelled dialog leaves no editor behind.
    TMatrixEditor* editor = CreateEditor();
    if (!form_.RunGuarded([&] { editor->OpenFile(*chosen); })) {
        // The editor was never shown, so it is deleted at once; its entry in windows_ turns null
        // and the next Track or CloseAll drops it.
        delete editor;
        return nullptr;
    }
    editor->show();
    return editor;
}

THierarchyBuilder* TEditorItems::NewHierarchy()
{
    auto* builder = new THierarchyBuilder(form_.DecimalSeparator(), &form_);
    builder->StartFolder = form_.ProgramFolder() + QStringLiteral("Data");
    TForm1* form = &form_;
    builder->DialogAnswer = [form](QFileDialog& dialog) -> std::optional<QString> {
        if (form->DialogAnswer)
            return form->DialogAnswer(dialog);
        return RunFileDialog(dialog);
    };
    builder->Analyse = [form](const QString& folder, bool detailed) {
        form->AnalyseHierarchyFolder(folder, detailed);
    };
    // Going through CreateEditor gives the builder's editors the same callbacks and puts them in
    // windows_, where CloseAll finds them.
    builder->CreateEditor = [this] { return CreateEditor(); };
    builder->Guard = [form](const std::function<void()>& step) { return form->RunGuarded(step); };
    Track(builder);
    builder->show();
    return builder;
}

bool TEditorItems::CloseAll()
{
    windows_.removeAll(nullptr);
    // Editors first: a builder's editors belong to it.
    for (const QPointer<QWidget>& window : std::as_const(windows_)) {
        // The pointer is tested at each step, since closing one window may destroy another. The
        // first refusal ends the walk, and windows closed before it stay closed.
        if (window && qobject_cast<TMatrixEditor*>(window) && window->isVisible() &&
            !window->close())
            return false;
    }
    for (const QPointer<QWidget>& window : std::as_const(windows_)) {
        if (window && window->isVisible() && !window->close())
            return false;
    }
    return true;
}

} // namespace kelm
