// SPDX-License-Identifier: MIT
// Tools > "Дерево иерархии…": the CarDeep tree in its window with the figures kelm-cli tree
// prints, the inconsistent node marked, the modes side by side, the copy test, the chart of
// a picked node, the export, and a folder error told in the window.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using kelm::TForm1;

// The fixture base supplies the form, the About box, the modal guard, the temporary folder and
// Action(). QObject has to come first among the bases, as moc requires. Each test starts with a
// new main window, while the encoded tree is shared by them.
class TestTreeWindow : public QObject, public kelm::test::MainWindowFixture
{
    Q_OBJECT

private:
    // Path of the encoded CarDeep folder, set once in initTestCase. Tests read it but do not write
    // into it; one that needs another tree encodes its own copy.
    QString deep;

    /// Answers the next save dialog with target (none: cancelled), keeping the name it
    /// proposed in proposed.
    void AnswerSave(const std::optional<QString>& target, QString& proposed)
    {
        // The target is copied, but proposed is a reference and must outlive the handler's use,
        // which lasts until another handler is installed. The proposed name is recorded even when
        // the answer is a cancel.
        form->DialogAnswer = [target, &proposed](QFileDialog& dialog) -> std::optional<QString> {
            // value(0) gives an empty string when nothing is selected, so a dialog without a
            // proposal yields an empty name and no crash.
            proposed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            return target;
        };
    }

    /// Opens the tree of the folder of path through the Tools item; the settled window.
    QWidget* OpenTree(const QString& path)
    {
        form->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
        Action("mmTree")->trigger();
        auto* window = form->findChild<QWidget*>("TreeWindow");
        if (!window)
            return nullptr;
        auto* status = window->findChild<QLabel*>("TreeStatus");
        // Any text other than the busy one ends the wait, an error included, so a returned window
        // does not mean success. This relies on the status already reading busy when trigger()
        // returns; otherwise a reopened window would be taken as settled with its old content.
        // After 60 seconds the result is null.
        if (!QTest::qWaitFor([&] { return status->text() != QStringLiteral("Вычисляется…"); },
                             60000))
            return nullptr;
        return window;
    }

private slots:
    void initTestCase()
    {
        deep = kelm::test::EncodeSampleFolder(dir.path(), "CarDeep");
        QVERIFY(!deep.isEmpty());
    }

    void init() { kelm::test::OpenMainWindow(form, &about); }
    void cleanup() { kelm::test::CloseMainWindow(guard, form, &about); }

    void showsTheTree()
    {
        QWidget* window = OpenTree(deep + "/0 Критерии.cry");
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Дерево иерархии"));
        auto* tree = window->findChild<QTreeWidget*>("TreeView");
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* goal = tree->topLevelItem(0);
        QCOMPARE(goal->text(0), QStringLiteral("Выбор автомобиля"));
        QCOMPARE(goal->childCount(), 3);
        // Children count from 0, so this is the third criterion; its second child, at index 1, is
        // the inconsistent node.
        QTreeWidgetItem* comfort = goal->child(2);
        QCOMPARE(comfort->childCount(), 2);
        QTreeWidgetItem* suspension = comfort->child(1);
        QCOMPARE(suspension->text(0), QStringLiteral("Подвеска"));
        QCOMPARE(suspension->text(2), QStringLiteral("0.041"));
        // Column 4 holds the CR. At 0.155 this node is over the limit, so its name is bold, while
        // its sibling's is not.
        QCOMPARE(suspension->text(4), QStringLiteral("0.155"));
        // The one node above the CR limit is marked.
        QVERIFY(suspension->font(0).bold());
        QVERIFY(!comfort->child(0)->font(0).bold());

        auto* modes = window->findChild<QTableWidget*>("ModesTable");
        QCOMPARE(modes->rowCount(), 4);
        QCOMPARE(modes->columnCount(), 4);
        // The same row reads 0.235 (2) in one mode and 0.203 (4) in another, which is the
        // dependence on the mode that the note below has to mention.
        QCOMPARE(modes->item(2, 1)->text(), QStringLiteral("0.235 (2)"));
        QCOMPARE(modes->item(2, 3)->text(), QStringLiteral("0.203 (4)"));
        QVERIFY(window->findChild<QLabel*>("ModeNote")
                    ->text()
                    .contains(QStringLiteral("Ранжировка зависит от режима синтеза.")));
        auto* copies = window->findChild<QTableWidget*>("CopyTestTable");
        QCOMPARE(copies->rowCount(), 12);
        QCOMPARE(copies->item(3, 0)->text(), QStringLiteral("O.2"));
        QCOMPARE(copies->item(3, 4)->text(), QStringLiteral("O.3-O.4"));
        QCOMPARE(copies->item(4, 4)->text(), QStringLiteral("нет"));

        // Picking Комфорт charts its sub-criteria.
        tree->setCurrentItem(comfort);
        auto* children = window->findChild<QComboBox*>("ChildSelector");
        QCOMPARE(children->count(), 2);
        QCOMPARE(children->itemText(1), QStringLiteral("Подвеска"));
        auto* chart = window->findChild<QChartView*>("NodeSensitivityChart");
        QVERIFY(chart);
        int curves = 0;
        // Adds 1 for a series named Curve and 0 for any other, so additional series on the chart
        // do not disturb the count.
        for (QAbstractSeries* series : chart->chart()->series())
            curves += series->objectName() == QStringLiteral("Curve");
        QCOMPARE(curves, 4);
        QVERIFY(window->findChild<QLabel*>("NodeSummary")->text().startsWith("Комфорт: "));
        // The helper returns a description of the problem, or an empty string when copying works.
        const QString copy = kelm::test::CopyProblem(*window);
        QVERIFY2(copy.isEmpty(), qPrintable(copy));

        // The export is what kelm-cli writes.
        // It proposes a name from the folder, and says where it was written.
        const QString target = dir.filePath("tree.json");
        QString proposed;
        AnswerSave(target, proposed);
        QTest::mouseClick(window->findChild<QPushButton*>("TreeExportJson"), Qt::LeftButton);
        QCOMPARE(proposed, QStringLiteral("CarDeep.json"));
        QVERIFY(window->property("statusMessage").toString().endsWith("tree.json"));
        // The decimal separator is fixed to a point, so that the output of the command line does
        // not depend on the settings of the machine.
        const kelm::test::CliResult cli = kelm::test::RunCli(
            {"tree", "--mode=all", "--copy-test", "--format=json", "--decimal-separator=.", deep});
        QCOMPARE(kelm::test::ReadAll(target), cli.Out);

        // The report is what kelm-cli report writes for the folder.
        const QString report = dir.filePath("tree.html");
        AnswerSave(report, proposed);
        QTest::mouseClick(window->findChild<QPushButton*>("TreeReport"), Qt::LeftButton);
        QCOMPARE(proposed, QStringLiteral("CarDeep.html"));
        QVERIFY(window->property("statusMessage").toString().endsWith("tree.html"));
        QCOMPARE(kelm::test::ReadAll(report),
                 kelm::test::RunCli({"report", "--decimal-separator=.", deep}).Out);

        // A picture is proposed under the folder's name too.
        AnswerSave(std::nullopt, proposed);
        auto* tabs = window->findChild<QTabWidget*>();
        tabs->setCurrentIndex(0);
        QPushButton* picture = nullptr;
        // The button is found by its text without the mnemonic, and just among the children of the
        // current tab, as another tab has a button with the same text.
        for (QPushButton* button : tabs->currentWidget()->findChildren<QPushButton*>())
            if (button->text().remove('&') == QStringLiteral("Сохранить рисунок…"))
                picture = button;
        QVERIFY(picture);
        picture->click();
        QCOMPARE(proposed, QStringLiteral("CarDeep - общая оценка.png"));
    }

    void fitsAndRemembersItsSize()
    {
        // The first callback opens the window to be measured, the second replaces the main window.
        // In it cleanup must come before init, so that the old form is closed before a new one is
        // opened.
        const QString problem =
            kelm::test::SizeProblem([this] { return OpenTree(deep + "/0 Критерии.cry"); },
                                    [this] {
                                        cleanup();
                                        init();
                                    });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void missingJudgementsInTheTree()
    {
        // Подвеска without a12: completed (by LLSM), its CR marked approximate.
        const QString folder = kelm::test::EncodeSampleFolder(dir.filePath("missing"), "CarDeep");
        // Order 4 with "?" in the place of a12. The lower triangle is written as zeros, and the
        // goal and the four alternatives follow the rows.
        kelm::test::WriteMatrixFile(
            folder + "/3 Комфорт/2 Подвеска.cry",
            kelm::test::Lines({"4", "    1    ?    2  0.2", "    0    1    3  0.5",
                               "    0    0    1  0.4", "    0    0    0    1", "Подвеска",
                               "Лада Веста", "Киа Рио", "Шкода Рапид", "Рено Логан"}));
        QWidget* window = OpenTree(folder + "/0 Критерии.cry");
        QVERIFY(window);
        auto* tree = window->findChild<QTreeWidget*>("TreeView");
        QTreeWidgetItem* comfort = tree->topLevelItem(0)->child(2);
        QVERIFY(comfort->child(1)->text(4).startsWith(QStringLiteral("≈0.")));
        QVERIFY(comfort->child(1)->toolTip(4).contains(QStringLiteral("llsm")));
        // The complete sibling keeps a plain CR, without the sign for an approximate one.
        QCOMPARE(comfort->child(0)->text(4), QStringLiteral("0.015"));
    }

    /// The exports, the report and the pictures write the tree shown: none while it is being
    /// computed, nor after a folder that failed (the tree before it is gone too); the node
    /// chart's picture only while a node with a chart is picked.
    void folderErrorInTheWindow()
    {
        // A folder called 0 inside the hierarchy folder is what makes the reading fail. The file
        // beside it is there so that the dialog has something to pick.
        QVERIFY(QDir().mkpath(dir.filePath("bad/0")));
        kelm::test::WriteBytes(dir.filePath("bad/1.cry"), "x");
        form->DialogAnswer = [this](QFileDialog&) -> std::optional<QString> {
            return deep + "/0 Критерии.cry";
        };
        // Triggered directly and not through OpenTree, which would wait until the computing state
        // to be checked here is over.
        Action("mmTree")->trigger();
        auto* window = form->findChild<QWidget*>("TreeWindow");
        QVERIFY(window);
        QList<QPushButton*> saves;
        for (const char* name : {"TreeExportJson", "TreeExportCsv", "TreeReport"})
            saves << window->findChild<QPushButton*>(name);
        auto* tabs = window->findChild<QTabWidget*>("TreeTabs");
        QPushButton* nodePicture = nullptr;
        for (const int tab : {0, 2})
            for (QPushButton* button : tabs->widget(tab)->findChildren<QPushButton*>())
                if (button->text().remove('&') != QStringLiteral("Сохранить рисунок…"))
                    continue;
                else if (tab == 0)
                    saves << button;
                else
                    nodePicture = button;
        // The three export buttons and the picture button of tab 0; the one of tab 2 is kept apart
        // because it also depends on the picked node.
        QCOMPARE(saves.size(), 4);
        // findChild gives null for an unknown name. This has to be ruled out before the buttons
        // are used below.
        QVERIFY(!saves.contains(nullptr) && nodePicture);
        // Returns an empty string when every button is in the wanted state, otherwise a
        // description of the first one that is not, so a failed comparison names the button and
        // the moment.
        const auto wrong = [&](bool wanted, const char* when) {
            for (QPushButton* button : saves + QList<QPushButton*>{nodePicture})
                if (button->isEnabled() != wanted)
                    return button->text() + button->objectName() +
                           (wanted ? " disabled " : " enabled ") + QLatin1String(when);
            return QString();
        };
        // Must run before anything lets the event loop turn, or the result could arrive and enable
        // the buttons.
        QCOMPARE(wrong(false, "while computing"), QString());
        auto* status = window->findChild<QLabel*>("TreeStatus");
        QVERIFY(QTest::qWaitFor([&] { return status->text() != QStringLiteral("Вычисляется…"); },
                                60000));
        // The node chart's button is enabled too, without a click in the tree, since the goal's
        // chart is shown from the start.
        QCOMPARE(wrong(true, "with the goal's chart"), QString());
        // A leaf has no chart to save.
        auto* tree = window->findChild<QTreeWidget*>("TreeView");
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        // Picking a leaf disables this button alone; the exports and the picture of tab 0 concern
        // the whole tree.
        QVERIFY(!nodePicture->isEnabled());
        for (QPushButton* button : saves)
            QVERIFY(button->isEnabled());

        // OpenTree returns the window after a failure as well, because the error replaces the busy
        // text; the failure itself is checked on the status.
        QVERIFY(OpenTree(dir.filePath("bad/1.cry")));
        QVERIFY(status->text().contains("is a folder"));
        QCOMPARE(wrong(false, "after a failure"), QString());
        // The earlier tree and its table must be emptied, or the figures of the good folder would
        // stand beside the error of the bad one.
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(window->findChild<QTableWidget*>("ModesTable")->rowCount(), 0);
    }
};

KELM_UI_TEST_MAIN(TestTreeWindow)
#include "tst_treewindow.moc"
