// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/data/MatrixFile.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

using kelm::THierarchyBuilder;
using kelm::TMatrixEditor;

/// The Tools items that make judgements, from the main window: the editor's and the
/// builder's "Анализ" give the reports the commands give for the same files.
class TestHierarchyBuilder : public QObject, public kelm::test::MainWindowFixture
{
    Q_OBJECT

private:
    // Matches type and object name together, so a widget of another type under the same name
    // counts as absent. The warning puts the missing name in the log before the null reaches the
    // caller.
    template <typename T> static T* Child(QWidget* window, const char* name)
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child)
            qWarning("no child %s", name);
        return child;
    }
    // Walks the top-level widgets and takes the first visible one of type T. Closed or hidden
    // windows are passed over, and the result is null when none is open, so callers check it
    // first.
    template <typename T> static T* OpenWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
                return window;
        }
        return nullptr;
    }
    /// Judgements set through the grid's model, as committing a typed cell does.
    static void Judge(TMatrixEditor* editor, const QList<std::tuple<int, int, QString>>& cells)
    {
        // The edit goes through the view's model, so no cell editor has to be opened. A failing
        // QVERIFY returns from this helper alone: the test is marked failed, but the caller runs
        // on.
        QAbstractItemModel* grid = Child<QTableView>(editor, "GridView")->model();
        for (const auto& [row, column, text] : cells)
            QVERIFY(grid->setData(grid->index(row, column), text, Qt::EditRole));
    }
    static void Name(QWidget* window, const char* view, int row, const QString& name)
    {
        QAbstractItemModel* model = Child<QTableView>(window, view)->model();
        QVERIFY(model->setData(model->index(row, 0), name, Qt::EditRole));
    }
    /// The pane after Hierarchy > Detailed on a folder picked in the open dialog.
    QStringList HierarchyReport(const QString& folder)
    {
        // The dialog is answered with the first file by name, which stands for its whole folder.
        // In an empty folder value(0) gives an empty string rather than an out-of-range access.
        // The answer has to be in place before the trigger, because the command asks while it
        // runs.
        Answer(QDir(folder).filePath(QDir(folder).entryList(QDir::Files).value(0)));
        Action("OpenAnalysis1")->trigger();
        return form->PaneLines();
    }

    /// A builder of three criteria and four objects with the judgements of the hand-written
    /// folder below, saved into folder.
    THierarchyBuilder* BuildCars(const QString& folder)
    {
        // Returns null when the builder or an editor does not open or a save fails, so callers
        // check the result. The builder stays open for further steps, and cleanup() deletes it.
        Action("mmNewHierarchy")->trigger();
        auto* builder = OpenWindow<THierarchyBuilder>();
        if (!builder)
            return nullptr;
        auto* goal = Child<QLineEdit>(builder, "HierarchyGoalEdit");
        goal->setText(QStringLiteral("Выбор автомобиля"));
        // setText() does not emit textEdited, which QLineEdit keeps for typing by the user, so the
        // signal is sent by hand to make the builder take the goal.
        emit goal->textEdited(goal->text());
        // The number of objects is set before the names, because Name() needs the row to exist:
        // row 3 is the fourth object. The criteria count is left alone, as a new builder already
        // has rows 0 to 2.
        Child<QSpinBox>(builder, "ObjectsSpin")->setValue(4);
        const QStringList criteria{"Цена", "Надёжность", "Комфорт"};
        const QStringList objects{"Лада", "Шкода", "Киа", "Рено"};
        for (int k = 0; k < 3; ++k)
            Name(builder, "CriteriaView", k, criteria[k]);
        for (int k = 0; k < 4; ++k)
            Name(builder, "ObjectsView", k, objects[k]);
        Answer(folder);
        // The first list is the criteria matrix, the other three compare the objects under one
        // criterion each. A tuple is row, column and text, for pairs above the diagonal: 3 pairs
        // for three criteria, 6 for four objects. {0, 2, "1/3"} in the second list is the 0.3 in
        // row 0 of b.cry below.
        const QList<QList<std::tuple<int, int, QString>>> judgements{
            {{0, 1, "3"}, {0, 2, "5"}, {1, 2, "2"}},
            {{0, 1, "2"}, {0, 2, "1/3"}, {0, 3, "4"}, {1, 2, "1/5"}, {1, 3, "3"}, {2, 3, "7"}},
            {{0, 1, "1/2"}, {0, 2, "1/4"}, {0, 3, "1/3"}, {1, 2, "1/2"}, {1, 3, "2"}, {2, 3, "3"}},
            {{0, 1, "1/3"}, {0, 2, "1/5"}, {0, 3, "1/2"}, {1, 2, "1/2"}, {1, 3, "2"}, {2, 3, "5"}}};
        // Entry 0 is the criteria matrix and entry k the matrix of criterion k. Saving before
        // closing leaves no unsaved change that closing could ask about.
        for (int entry = 0; entry < 4; ++entry) {
            TMatrixEditor* editor = builder->EditEntry(entry);
            if (!editor)
                return nullptr;
            Judge(editor, judgements[entry]);
            if (!editor->Save())
                return nullptr;
            editor->close();
        }
        return builder;
    }

private slots:
    // One temporary folder serves the whole run and is checked once here. The tests share it, so
    // they keep apart by using their own file and folder names inside it.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Runs before each test function and each data row. The Tools menu is disabled at first and
    // opens once the About box is confirmed, so the box is shown and its OK handler called here;
    // otherwise the tests could not start from an unlocked window.
    void init()
    {
        form = std::make_unique<kelm::TForm1>();
        about = std::make_unique<kelm::TAboutBox>();
        form->SetAboutBox(about.get());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!Action("mmTools")->isEnabled());
        Action("AboutEntry")->trigger();
        about->OKButtonClick();
        QVERIFY(Action("mmTools")->isEnabled());
    }

    void cleanup()
    {
        // The windows are collected first and deleted afterwards. QPointer turns null if deleting
        // one window takes another with it, and deleting null does nothing, so no window is
        // deleted twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TMatrixEditor*>(widget) || qobject_cast<THierarchyBuilder*>(widget))
                windows << widget;
        }
        qDeleteAll(windows);
        guard.Verify();
        about.reset();
        form.reset();
        // A busy cursor left over from a command would show here as a non-null override cursor.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void editorAnalysesInTheMainWindow()
    {
        const QString path = kelm::test::WriteMatrixFile(
            dir.filePath("Edited.cry"),
            kelm::test::Lines({"3", "    1    3  0.5", "    0    1  0.9", "    0    0    1",
                               "Выбор поставщика", "А", "Б", "В"}));
        Answer(path);
        Action("mmEditMatrix")->trigger();
        auto* editor = OpenWindow<TMatrixEditor>();
        QVERIFY(editor);
        QCOMPARE(editor->FilePath(), path);
        // A field 0.n in the file stands for 1/n: the 0.5 in row 0 is read as 1/5, which is 0.2,
        // and not as one half.
        QCOMPARE(editor->Matrix().Value(0, 2), 0.2);
        // Changes the pair from 3 to 4 without saving, so the report can show the 4 only if the
        // analysis works with the edited state.
        Judge(editor, {{0, 1, "4"}});

        // Анализ saves first, then runs the Matrix command on the file.
        editor->findChild<QAction*>("AnalyseDetailed")->trigger();
        QVERIFY(!editor->IsModified());
        // Lines and caption are kept now because the second command replaces them. That command
        // reads the file from disk, so equal reports also show that the edit was saved.
        const QStringList fromEditor = form->PaneLines();
        const QString caption = form->windowTitle();
        Answer(path);
        Action("mmDetailed")->trigger();
        QCOMPARE(fromEditor, form->PaneLines());
        QCOMPARE(caption, QStringLiteral("KELM.AHP - Анализ данных из файла \"Edited\"  Nо = 3"));
        // Index 3 is the row of the first object: 1 against itself, the edited 4, and the file's
        // 0.5 printed as 1/5.
        QCOMPARE(fromEditor.value(3), QStringLiteral(" O.1     1     4   1/5"));
    }

    void mainWindowWaitsForAnEditorsUnsavedChanges()
    {
        Action("mmNewMatrix")->trigger();
        auto* editor = OpenWindow<TMatrixEditor>();
        QVERIFY(editor);
        Judge(editor, {{0, 1, "7"}});
        // The expectation is set before close(), since the message box holds that call until it is
        // answered. Cancel has to make close() return false and leave both windows visible.
        guard.Expect([](QWidget* widget) {
            qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Cancel)->click();
        });
        QVERIFY(!form->close());
        guard.Verify();
        QVERIFY(form->isVisible());
        QVERIFY(editor->isVisible());
        // A second expectation for the second attempt: the change is still unsaved, so the
        // question comes again, and Discard lets the main window close.
        guard.Expect([](QWidget* widget) {
            qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Discard)->click();
        });
        QVERIFY(form->close());
        guard.Verify();
    }

    void builtFolderGivesTheReportOfHandWrittenFiles()
    {
        const QString built = dir.filePath("built");
        THierarchyBuilder* builder = BuildCars(built);
        QVERIFY(builder);
        // A file name is the entry's number, a space and the criterion's name, with 0 for the
        // criteria matrix. Three criteria need one digit; twelve need two, as
        // twelveCriteriaSortIntoTheirRoles() shows.
        QCOMPARE(
            QDir(built).entryList(QDir::Files),
            (QStringList{"0 Критерии.cry", "1 Цена.cry", "2 Надёжность.cry", "3 Комфорт.cry"}));

        const QString objects = "Лада\nШкода\nКиа\nРено";
        const QString hand = dir.filePath("hand");
        // The file holds the order, the rows, the goal and then the names, with zeros below the
        // diagonal. The letters a to d carry no role: their sort order puts the criteria first and
        // the object matrices after them in the order of the criteria.
        kelm::test::WriteMatrixFile(hand + "/a.cry",
                                    "3\n    1    3    5\n    0    1    2\n    0    0    1\n"
                                    "Выбор автомобиля\nЦена\nНадёжность\nКомфорт");
        kelm::test::WriteMatrixFile(hand + "/b.cry",
                                    "4\n    1    2  0.3    4\n    0    1  0.5    3\n"
                                    "    0    0    1    7\n    0    0    0    1\nЦена\n" +
                                        objects);
        kelm::test::WriteMatrixFile(hand + "/c.cry",
                                    "4\n    1  0.2  0.4  0.3\n    0    1  0.2    2\n"
                                    "    0    0    1    3\n    0    0    0    1\n\n" +
                                        objects);
        kelm::test::WriteMatrixFile(hand + "/d.cry",
                                    "4\n    1  0.3  0.5  0.2\n    0    1  0.2    2\n"
                                    "    0    0    1    5\n    0    0    0    1\n\n" +
                                        objects);
        const QStringList expected = HierarchyReport(hand);
        // Guards the comparisons below, which two empty reports would also pass.
        QVERIFY(expected.size() > 20);

        builder->findChild<QAction*>("AnalyseHierarchyDetailed")->trigger();
        QCOMPARE(form->PaneLines(), expected);
        QCOMPARE(form->windowTitle(), QStringLiteral("KELM.AHP - Анализ 2-х уровневой иерархии"));

        // The hand-written folder opens into a builder; saved, its files take the builder's
        // names and say the same.
        auto* reopened = new THierarchyBuilder('.');
        // OpenFolder() is given one file of the folder here and the folder itself in
        // renamingUpdatesEveryFile(); both forms load the whole hierarchy.
        reopened->OpenFolder(hand + "/a.cry");
        QCOMPARE(reopened->Draft().Objects(), (QStringList{"Лада", "Шкода", "Киа", "Рено"}));
        QVERIFY(reopened->Save());
        // The exact list also shows that a.cry to d.cry are gone: the save moves the files to the
        // new names instead of adding copies. The names come from the criteria in a.cry, as c.cry
        // and d.cry have a blank goal line.
        QCOMPARE(
            QDir(hand).entryList(QDir::Files),
            (QStringList{"0 Критерии.cry", "1 Цена.cry", "2 Надёжность.cry", "3 Комфорт.cry"}));
        QCOMPARE(HierarchyReport(hand), expected);
        // The builder has no parent, so the test deletes it. If a check above returns early,
        // cleanup() finds it among the top-level widgets.
        delete reopened;
    }

    void renamingUpdatesEveryFile()
    {
        const QString folder = dir.filePath("renamed");
        THierarchyBuilder* builder = BuildCars(folder);
        QVERIFY(builder);
        const QStringList before = HierarchyReport(folder);
        // Entry 2 is the matrix of the criterion renamed next (row 1 of the criteria, as entry 0
        // is the criteria matrix). Its editor stays open, so the rename and the save meet a file
        // that is in use in another window.
        TMatrixEditor* open = builder->EditEntry(2);
        QVERIFY(open);
        Name(builder, "CriteriaView", 1, QStringLiteral("Безопасность"));
        Name(builder, "ObjectsView", 2, QStringLiteral("Хёндэ"));
        QVERIFY(builder->IsModified());
        // Qt shows "[*]" as the modified mark, but windowTitle() returns the placeholder as it was
        // set, so the test looks for the literal text.
        QVERIFY(builder->windowTitle().contains("[*]"));
        QVERIFY(builder->Save());
        QCOMPARE(
            QDir(folder).entryList(QDir::Files),
            (QStringList{"0 Критерии.cry", "1 Цена.cry", "2 Безопасность.cry", "3 Комфорт.cry"}));
        QCOMPARE(kelm::ReadMatrixFile(folder + "/0 Критерии.cry").Names.at(1),
                 QStringLiteral("Безопасность"));
        // An object's name is stored in the file of each criterion, so renaming one object has to
        // rewrite three files. The criteria file lists criteria and is checked above.
        for (const char* entry : {"1 Цена.cry", "2 Безопасность.cry", "3 Комфорт.cry"})
            QCOMPARE(kelm::ReadMatrixFile(folder + "/" + QString::fromUtf8(entry)).Names.at(2),
                     QStringLiteral("Хёндэ"));
        // Only the names moved: the figures stay.
        QStringList after = HierarchyReport(folder);
        QCOMPARE(after.size(), before.size());

        // The folder opens into a builder again, with what was saved.
        auto* reopened = new THierarchyBuilder('.');
        reopened->OpenFolder(folder);
        QCOMPARE(reopened->Draft().Criteria(), (QStringList{"Цена", "Безопасность", "Комфорт"}));
        QCOMPARE(reopened->Draft().Objects().at(2), QStringLiteral("Хёндэ"));
        QCOMPARE(reopened->Draft().Goal(), QStringLiteral("Выбор автомобиля"));
        // Compares the matrix read back from disk with the one still held by the first builder.
        QCOMPARE(reopened->Draft().EntryMatrix(1).Matrix(),
                 builder->Draft().EntryMatrix(1).Matrix());
        delete reopened;
    }

    void aFolderThatBreaksTheRulesSavesAsChosen_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QList<double>>("criteriaRow2"); // its fields, as read back
        // No keeps the 0.5 below the diagonal. Yes replaces it with 0, the form the files use
        // there. On the cancelled row the third column is not looked at, because the test returns
        // once it has found the files unchanged.
        QTest::newRow("as in the files")
            << int(QMessageBox::No) << true << QList<double>{0.5, 1, 2};
        QTest::newRow("normalised") << int(QMessageBox::Yes) << true << QList<double>{0, 1, 2};
        QTest::newRow("cancelled") << int(QMessageBox::Cancel) << false << QList<double>{0.5, 1, 2};
    }

    /// A folder whose criteria matrix has a pair that is not reciprocal opens; a save after
    /// a rename writes the cells as the files had them or normalised, as the user chooses,
    /// and moves the renamed criterion's file.
    void aFolderThatBreaksTheRulesSavesAsChosen()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(QList<double>, criteriaRow2);
        const QString folder =
            dir.filePath(QStringLiteral("rules-%1").arg(QTest::currentDataTag()));
        const QString objects = "\nА\nБ\nВ";
        // Row 0 says 3 for the first pair, so its mirror would be 0.3, meaning 1/3. The file has
        // 0.5, meaning 1/5, and this is the pair that breaks the rule.
        kelm::test::WriteMatrixFile(folder + "/0 Критерии.cry",
                                    "3\n    1    3    5\n  0.5    1    2\n    0    0    1\n"
                                    "Цель\nЦена\nНадёжность\nКомфорт");
        const QStringList criteria{"Цена", "Надёжность", "Комфорт"};
        // The object matrices have zeros below the diagonal and keep the rule, so the criteria
        // file is the one the question has to name.
        for (int k = 1; k <= 3; ++k)
            kelm::test::WriteMatrixFile(
                QStringLiteral("%1/%2 %3.cry").arg(folder).arg(k).arg(criteria[k - 1]),
                "3\n    1    2  0.4\n    0    1    3\n    0    0    1\n" + criteria[k - 1] +
                    objects);
        // Names and contents are recorded before the builder opens the folder, to prove later that
        // a cancelled save changed nothing.
        const QStringList before = QDir(folder).entryList(QDir::Files);
        QList<QByteArray> bytes;
        for (const QString& name : before)
            bytes << kelm::test::ReadAll(folder + "/" + name);

        auto* builder = new THierarchyBuilder('.');
        builder->OpenFolder(folder + "/0 Критерии.cry");
        Name(builder, "CriteriaView", 1, QStringLiteral("Безопасность"));
        QStringList buttons;
        // Set after opening and renaming, so the question is expected from Save(). The button
        // texts are collected here and checked once the box has closed.
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            QVERIFY2(box->text().contains("0 Критерии.cry"), qPrintable(box->text()));
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        QCOMPARE(builder->Save(), saved);
        guard.Verify();
        QVERIFY(buttons.contains(QStringLiteral("Записать как в файле")));
        if (!saved) {
            // Hidden files are listed too, so a temporary file left behind under a dot name would
            // also make the comparison fail.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
            for (int k = 0; k < before.size(); ++k)
                QCOMPARE(kelm::test::ReadAll(folder + "/" + before[k]), bytes[k]);
            delete builder;
            return;
        }
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"0 Критерии.cry", "1 Цена.cry", "2 Безопасность.cry", "3 Комфорт.cry"}));
        const kelm::TMatrixFile written = kelm::ReadMatrixFile(folder + "/0 Критерии.cry", '.');
        QCOMPARE(written.Names.at(1), QStringLiteral("Безопасность"));
        // RawMatrix holds the fields as they stand in the file, not the judgements they mean: a
        // 0.4 is compared as 0.4 and not as 1/4.
        QCOMPARE(written.RawMatrix[0], (std::vector<double>{1, 3, 5}));
        QCOMPARE(written.RawMatrix[1],
                 (std::vector<double>(criteriaRow2.begin(), criteriaRow2.end())));
        // The untouched object matrices keep their fields too.
        const kelm::TMatrixFile safety = kelm::ReadMatrixFile(folder + "/2 Безопасность.cry", '.');
        QCOMPARE(safety.RawMatrix[0], (std::vector<double>{1, 2, 0.4}));
        // The rename changes the goal line inside the criterion's file as well as the file's name,
        // while its figures stay.
        QCOMPARE(safety.Goal, QStringLiteral("Безопасность"));
        delete builder;
    }

    void twelveCriteriaSortIntoTheirRoles()
    {
        Action("mmNewHierarchy")->trigger();
        auto* builder = OpenWindow<THierarchyBuilder>();
        QVERIFY(builder);
        Child<QSpinBox>(builder, "CriteriaSpin")->setValue(12);
        for (int k = 0; k < 12; ++k)
            Name(builder, "CriteriaView", k, QStringLiteral("к%1").arg(k + 1));
        const QString folder = dir.filePath("twelve");
        Answer(folder);
        QVERIFY(builder->Save());
        // The numbers are padded to two digits, so k = 3 gives "03 к3.cry". Without the zero, "10"
        // would sort before "2" as text and the files would take the wrong roles.
        QStringList expected{"00 Критерии.cry"};
        for (int k = 1; k <= 12; ++k)
            expected << QStringLiteral("%1 к%2.cry").arg(k, 2, 10, QChar('0')).arg(k);
        QCOMPARE(builder->Draft().EntryNames(), expected);

        // The command's own order gives every entry its role.
        builder->findChild<QAction*>("AnalyseHierarchySummary")->trigger();
        // Compares the order in which the command took the files with the builder's own. The paths
        // are cut to file names, since the folder part is the same.
        QStringList order;
        for (const QString& path : form->State().HierarchyFiles)
            order << QFileInfo(path).fileName();
        QCOMPARE(order, expected);
        QVERIFY(form->PaneLines().size() > 1);
    }

    /// A folder that holds another file, or that cannot be listed (and so might), gets
    /// nothing written into it: the builder says why.
    void aFolderThatIsNotEmptyIsRefused_data()
    {
        QTest::addColumn<bool>("listable");
        QTest::addColumn<QString>("told");
        QTest::newRow("holding a file") << true << QStringLiteral("не пуста");
        QTest::newRow("unlistable") << false << QStringLiteral("Cannot open file");
    }
    void aFolderThatIsNotEmptyIsRefused()
    {
        QFETCH(bool, listable);
        QFETCH(QString, told);
        // Permission bits do not stop root from listing a folder, so the unlistable case cannot be
        // set up under that user.
        if (!listable && ::geteuid() == 0)
            QSKIP("root lists every folder");
        const QString folder = dir.filePath(listable ? "occupied" : "hidden");
        kelm::test::WriteBytes(folder + "/notes.txt", "x");
        // Its files can be written by name, but it cannot be listed.
        if (!listable)
            QVERIFY(QFile::setPermissions(folder, QFile::ExeOwner | QFile::WriteOwner));
        Action("mmNewHierarchy")->trigger();
        auto* builder = OpenWindow<THierarchyBuilder>();
        QVERIFY(builder);
        Answer(folder);
        QString message, reason;
        guard.Expect([&](QWidget* box) {
            message = qobject_cast<QMessageBox*>(box)->text();
            reason = qobject_cast<QMessageBox*>(box)->informativeText();
            box->close();
        });
        // The result is kept and not checked at once. A failing check would return before the next
        // line gives the permissions back, and the folder could then be neither listed nor emptied
        // for removal.
        const bool saved = builder->Save();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!saved);
        guard.Verify();
        QVERIFY2(message.contains(told), qPrintable(message));
        // The detail ends with the system's own text for "permission denied". strerror() returns
        // it in the locale's encoding, hence fromLocal8Bit().
        if (!listable)
            QVERIFY2(reason.endsWith(QString::fromLocal8Bit(std::strerror(EACCES))),
                     qPrintable(reason));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"notes.txt"});
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
KELM_UI_TEST_MAIN(TestHierarchyBuilder)
#include "tst_hierarchybuilder.moc"
