// SPDX-License-Identifier: MIT
// Takes the README's pictures of the matrix editor and the hierarchy builder, opened from
// the Tools menu on the samples in the program's Data folder, as PNG files in the folder
// given. Run it on a real X server (scripts/screenshots.sh starts one under Xvfb).
#include "ScreenshotSupport.h"
#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTableView>

namespace
{

template <typename T> T* Shown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

using kelm::screenshots::Shoot;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(kelm::ApplicationTitle());
    const std::optional<QDir> folder =
        kelm::screenshots::OutputFolder(argc, argv, "kelm-editor-screenshots");
    if (!folder)
        return 2;
    const QDir& out = *folder;

    kelm::TForm1 form;
    form.show();
    const QString data = form.ProgramFolder() + QStringLiteral("Data/");
    const auto item = [&form](const char* name) {
        return form.findChild<QAction*>(QLatin1String(name));
    };

    // The Supplier sample with one judgement made worse, so that the editor points at it.
    form.DialogAnswer = [data](QFileDialog&) -> std::optional<QString> {
        return data + QStringLiteral("Supplier.cry");
    };
    item("mmEditMatrix")->trigger();
    auto* editor = Shown<kelm::TMatrixEditor>();
    if (!editor)
        return 1;
    auto* gridView = editor->findChild<QTableView*>(QStringLiteral("GridView"));
    QAbstractItemModel* grid = gridView->model();
    grid->setData(grid->index(0, 1), QStringLiteral("1/2"), Qt::EditRole);
    // The changed cell is the current one: the verbal entry under the grid reads it.
    gridView->setCurrentIndex(grid->index(0, 1));
    bool written = Shoot(*editor, out.filePath(QStringLiteral("editor-matrix.png")), 300);

    // The questionnaire at its third pair, the chain of pairs complete: the CR is there.
    editor->OpenQuestionnaire();
    auto* questionnaire = editor->findChild<QDialog*>(QStringLiteral("QuestionnaireDialog"));
    if (!questionnaire)
        return 1;
    for (int pair = 1; pair < 3; ++pair)
        questionnaire->findChild<QPushButton*>(QStringLiteral("QuestionnaireNext"))->click();
    written &= Shoot(*questionnaire, out.filePath(QStringLiteral("editor-questionnaire.png")), 300);
    questionnaire->reject();
    editor->hide();

    item("mmNewHierarchy")->trigger();
    auto* builder = Shown<kelm::THierarchyBuilder>();
    if (!builder)
        return 1;
    builder->OpenFolder(data + QStringLiteral("Car"));
    written &= Shoot(*builder, out.filePath(QStringLiteral("editor-hierarchy.png")), 300);
    return written ? 0 : 1;
}
