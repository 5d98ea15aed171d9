// SPDX-License-Identifier: MIT
// Takes the README's pictures of the analysis window (each tab) and of the tree window for the
// samples in the program's Data folder, each at the size the window opens at, written as PNG
// files into the folder given. Run it on a real X server (scripts/screenshots.sh starts one
// under Xvfb, with settings of its own, so that no remembered size is used).
#include "ScreenshotSupport.h"
#include "kelm/app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace
{

QAction* Item(const QWidget& window, const char* name)
{
    if (auto* menu = window.findChild<QMenu*>(QLatin1String(name)))
        return menu->menuAction();
    return window.findChild<QAction*>(QLatin1String(name));
}

/// Waits until the analysis window's tabs are computed (off the GUI thread).
void Computed(const QWidget& window)
{
    while (window.property("computing").toBool())
        QTest::qWait(10);
}

} // namespace

using kelm::screenshots::Shoot;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(kelm::ApplicationTitle());
    const std::optional<QDir> folder =
        kelm::screenshots::OutputFolder(argc, argv, "kelm-screenshots");
    if (!folder)
        return 2;
    const QDir& out = *folder;

    kelm::TForm1 form;
    form.resize(900, 700);
    form.show();
    const QString data = form.ProgramFolder() + QStringLiteral("Data/");
    const auto run = [&form](const char* command, const QString& file) {
        form.DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        Item(form, command)->trigger();
    };

    bool written = true;
    run("OpenAnalysis1", data + QStringLiteral("Car/1 Цена.cry"));
    Item(form, "mmSensitivity")->trigger();
    auto* window = form.findChild<QWidget*>(QStringLiteral("AnalysisWindow"));
    if (!window)
        return 1;
    Computed(*window);
    written &= Shoot(*window, out.filePath(QStringLiteral("analysis-sensitivity.png")), 200);

    // The weight of Цена lowered to 0.3: Шкода Рапид passes Лада Веста.
    Item(form, "mmDynamicSensitivity")->trigger();
    Computed(*window);
    if (auto* slider = window->findChild<QSlider*>(QStringLiteral("WeightSlider1")))
        slider->setValue(3000);
    written &= Shoot(*window, out.filePath(QStringLiteral("analysis-dynamic.png")), 200);

    // The diagnosis of the matrix whose best revision changes the overall ranking.
    Item(form, "mmDiagnosis")->trigger();
    Computed(*window);
    if (auto* selector = window->findChild<QComboBox*>(QStringLiteral("DiagnosisMatrixSelector")))
        selector->setCurrentIndex(2);
    written &= Shoot(*window, out.filePath(QStringLiteral("analysis-diagnosis.png")), 200);

    run("mmDetailed", data + QStringLiteral("Supplier.cry"));
    Item(form, "mmMethods")->trigger();
    Computed(*window);
    written &= Shoot(*window, out.filePath(QStringLiteral("analysis-methods.png")), 200);

    // The depth-3 sample in the tree window, Комфорт picked.
    run("mmTree", data + QStringLiteral("CarDeep/0 Критерии.cry"));
    auto* tree = form.findChild<QWidget*>(QStringLiteral("TreeWindow"));
    if (!tree)
        return 1;
    while (auto* status = tree->findChild<QLabel*>(QStringLiteral("TreeStatus"))) {
        if (status->text() != QStringLiteral("Вычисляется…"))
            break;
        QTest::qWait(10);
    }
    if (auto* view = tree->findChild<QTreeWidget*>(QStringLiteral("TreeView")))
        view->setCurrentItem(view->topLevelItem(0)->child(2));
    written &= Shoot(*tree, out.filePath(QStringLiteral("tree.png")), 300);
    return written ? 0 : 1;
}
