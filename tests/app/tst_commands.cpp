// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kelm::TForm1;

/// The Matrix and Hierarchy commands run from the window's menus: the pane holds exactly
/// what kelm-cli prints for the same file, and the window shows the command's caption.
class TestCommandsInWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }

    /// The sample sources, encoded into the scratch folder as the build encodes them.
    QString EncodeSample(const QString& relative)
    {
        const QString source = kelm::test::SamplesDir() + "/" + relative;
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString target = dir.filePath(relative);
        target.replace(".txt", ".cry");
        return kelm::test::WriteMatrixFile(target, QString::fromUtf8(file.readAll()));
    }

    void Answer(const QString& path)
    {
        form->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
    }

    QStringList CliPane(const QStringList& arguments)
    {
        const kelm::test::CliResult cli = kelm::test::RunCli(arguments);
        if (cli.ExitCode != 0)
            qWarning("kelm-cli: %s", cli.Err.constData());
        QStringList lines = QString::fromUtf8(cli.Out).split('\n');
        lines.removeLast(); // every line ends with "\n"
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!EncodeSample("Supplier.txt").isEmpty());
        QDirIterator car(kelm::test::SamplesDir() + "/Car", {"*.txt"}, QDir::Files);
        while (car.hasNext()) {
            car.next();
            QVERIFY(!EncodeSample("Car/" + car.fileName()).isEmpty());
        }
    }

    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        guard.Verify();
        form.reset();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void commandsMatchTheCli_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("resultName");
        const QString matrixCaption =
            QStringLiteral("KELM.AHP - Анализ данных из файла \"Supplier\"  Nо = 3");
        const QString hierarchyCaption = QStringLiteral("KELM.AHP - Анализ 2-х уровневой иерархии");
        QTest::newRow("Matrix, Summary")
            << "mmSummary"
            << "matrix" << false << "Supplier.cry" << matrixCaption << "Supplier";
        QTest::newRow("Matrix, Detailed")
            << "mmDetailed"
            << "matrix" << true << "Supplier.cry" << matrixCaption << "Supplier";
        QTest::newRow("Hierarchy, Summary")
            << "mmOpenAnalysisShot"
            << "hierarchy" << false << "Car/" << hierarchyCaption << "Hierarchy";
        QTest::newRow("Hierarchy, Detailed")
            << "OpenAnalysis1"
            << "hierarchy" << true << "Car/" << hierarchyCaption << "Hierarchy";
    }

    void commandsMatchTheCli()
    {
        QFETCH(QString, item);
        QFETCH(QString, command);
        QFETCH(bool, detailed);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, resultName);
        Answer(dir.filePath(file));
        Action(qPrintable(item))->trigger();

        QStringList arguments{command};
        if (detailed)
            arguments << "--detailed";
        arguments << dir.filePath(file);
        const QStringList expected = CliPane(arguments);
        QVERIFY(expected.size() > 10);
        QCOMPARE(form->PaneLines(), expected);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->State().ResultName, resultName);
        QVERIFY(Action("mmSave")->isEnabled());
    }

    void saveProposesTheResultName()
    {
        Answer(dir.filePath("Car/"));
        Action("mmOpenAnalysisShot")->trigger();
        QString proposed;
        form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
            proposed = dialog.selectedFiles().value(0);
            return std::nullopt;
        };
        form->mmSaveClick();
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Hierarchy AHP.rtf"));
        QCOMPARE(QFileInfo(proposed).absolutePath(), form->ProgramFolder() + "Results");
    }

    void openDialogStartsClean()
    {
        // The name typed key by key brings up the completer's popup; Enter opens the file.
        QAbstractItemView* popup = nullptr;
        guard.Expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            dialog->setDirectory(dir.path());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* list = dialog->findChild<QListView*>("listView");
            QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) > 0);
            edit->setFocus();
            QTest::keyClicks(edit, "Supplie");
            popup = edit->completer() ? edit->completer()->popup() : nullptr;
            QTRY_VERIFY(popup && popup->isVisible());
            QTest::keyClicks(edit, "r.cry");
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        form->mmSummaryClick();
        guard.Verify();
        QCOMPARE(form->State().ResultName, QStringLiteral("Supplier"));
        QVERIFY(popup);
        QVERIFY(!popup->isVisible());

        // Shown again, the dialog selects nothing and offers no name to open.
        bool selectsNothing = false, nameEmpty = false, openDisabled = false;
        guard.Expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            dialog->setDirectory(dir.path());
            auto* list = dialog->findChild<QListView*>("listView");
            QTest::qWait(200);
            selectsNothing = !list->selectionModel()->hasSelection();
            nameEmpty = dialog->findChild<QLineEdit*>("fileNameEdit")->text().isEmpty();
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            openDisabled = !buttons->button(QDialogButtonBox::Open)->isEnabled();
            dialog->reject();
        });
        form->mmSummaryClick();
        QVERIFY(selectsNothing);
        QVERIFY(nameEmpty);
        QVERIFY(openDisabled);
    }

    void errorOfACommandShowsItsMessage()
    {
        const QString zero = kelm::test::WriteMatrixFile(
            dir.filePath("zero.cry"), kelm::test::Lines({"2", "    1    0", "    0    1", "Цель"}));
        QString shown;
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            shown = box ? box->text() : QString();
            widget->close();
        });
        Answer(zero);
        Action("mmSummary")->trigger();
        QCOMPARE(shown, QStringLiteral("Floating point division by zero."));
        QCOMPARE(form->PaneLines(),
                 QStringList{"       Цель анализа (или критерий оценки) - Цель"});
        QVERIFY(!Action("mmSave")->isEnabled());
    }
};

KELM_UI_TEST_MAIN(TestCommandsInWindow)
#include "tst_commands.moc"
