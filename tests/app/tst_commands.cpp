// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

using kelm::TForm1;

/// The Matrix and Hierarchy commands run from the window's menus: the pane holds exactly
/// what kelm-cli prints for the same file, and the window shows the command's caption.
class TestCommandsInWindow : public QObject
{
    Q_OBJECT

private:
    // OpenMainWindow fills this in init and CloseMainWindow takes it back in cleanup. QTest runs
    // both around each test function and each data row, so no window state carries over.
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    // Outlives the single tests: the samples are encoded here once, and files a test writes stay
    // until the object is destroyed. New files therefore need names of their own, as order15.cry
    // and zero.cry have.
    QTemporaryDir dir;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }

    // Sets what the next file dialog yields, without a user. The path is captured by value because
    // the callback runs later, when a command asks for a file. It stays in force until
    // DialogAnswer is assigned again.
    void Answer(const QString& path)
    {
        form->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
    }

    // Gives the expected pane content by running the command line program on the same file. A
    // failing exit code is only logged here; the caller's comparison with the pane then fails the
    // test, with the reason already in the log.
    QStringList CliPane(const QStringList& arguments)
    {
        const kelm::test::CliResult cli = kelm::test::RunCli(arguments);
        if (cli.ExitCode != 0)
            qWarning("kelm-cli: %s", cli.Err.constData());
        // Splitting "a\nb\n" gives "a", "b" and an empty string, and the last is dropped. Output
        // that is empty splits into one empty string, so removeLast still has an element to remove
        // and the result is an empty list.
        QStringList lines = QString::fromUtf8(cli.Out).split('\n');
        lines.removeLast(); // every line ends with "\n"
        return lines;
    }

private slots:
    void initTestCase()
    {
        // A sample that cannot be encoded fails initTestCase, and QTest then runs none of the test
        // functions, so a missing input is not mistaken for a wrong report.
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable("cannot encode " + failed.join(", ")));
    }

    void init() { kelm::test::OpenMainWindow(form); }

    void cleanup() { kelm::test::CloseMainWindow(guard, form); }

    void commandsMatchTheCli_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("resultName");
        // The captions are shared by the Summary and Detailed rows: the level of detail changes
        // the report, not the window title.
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

    // Runs one menu item and the matching command line on the same path, then compares text,
    // caption, result name and the state of Save.
    void commandsMatchTheCli()
    {
        QFETCH(QString, item);
        QFETCH(QString, command);
        QFETCH(bool, detailed);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, resultName);
        // The answer has to be in place before the trigger, since the command asks for its file
        // while trigger is still running.
        Answer(dir.filePath(file));
        Action(qPrintable(item))->trigger();

        QStringList arguments{command};
        if (detailed)
            arguments << "--detailed";
        arguments << dir.filePath(file);
        const QStringList expected = CliPane(arguments);
        // Two empty reports would compare equal, so the expected text must first prove to be a
        // real one.
        QVERIFY(expected.size() > 10);
        QCOMPARE(form->PaneLines(), expected);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->State().ResultName, resultName);
        QVERIFY(Action("mmSave")->isEnabled());
    }

    // The result name "Hierarchy" left by the analysis becomes the file name "Hierarchy AHP.rtf"
    // in the Results folder. Only the proposal is checked.
    void saveProposesTheResultName()
    {
        Answer(dir.filePath("Car/"));
        Action("mmOpenAnalysisShot")->trigger();
        QString proposed;
        // Replaces the answer used for opening. The callback reads what the dialog has preselected
        // and returns nullopt, which gives the save no path. It refers to a local variable, so it
        // must not be called after this test function ends.
        form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
            proposed = dialog.selectedFiles().value(0);
            return std::nullopt;
        };
        form->mmSaveClick();
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Hierarchy AHP.rtf"));
        QCOMPARE(QFileInfo(proposed).absolutePath(), form->ProgramFolder() + "Results");
    }

    void longTablesWrapOnlyAtBlanks()
    {
        // A Detailed report of order 15: its table rows are far wider than the pane, and
        // labels from O.10 on hold a point that Qt's line breaking would break after.
        QStringList plain{"15"};
        // Each cell is five characters wide, so a row has 75. Zeros stand below the diagonal and
        // ones on it; above it the sum of the indices decides: cell (0, 1) gets 0.5, cell (0, 3)
        // gets 3 because 3 divides by 3.
        for (int i = 0; i < 15; ++i) {
            QString row;
            for (int j = 0; j < 15; ++j)
                row += j < i ? "    0" : j == i ? "    1" : (i + j) % 3 ? "  0.5" : "    3";
            plain << row;
        }
        plain << "Цель - выбор/оценка";
        // The hyphen and the slash inside each name are further places where ordinary line
        // breaking could split a word.
        for (int k = 1; k <= 15; ++k)
            plain << QStringLiteral("Объект-%1/вариант").arg(k);
        const QString file =
            kelm::test::WriteMatrixFile(dir.filePath("order15.cry"), kelm::test::Lines(plain));
        Answer(file);
        Action("mmDetailed")->trigger();
        const QStringList expected = CliPane({"matrix", "--detailed", file});
        QCOMPARE(form->PaneLines(), expected);

        auto* pane = form->findChild<QPlainTextEdit*>("meResults");
        const QFontMetrics metrics(pane->font());
        int checkedBreaks = 0;
        // Fourteen widths from 9 to 61 columns, so that the same lines break at many different
        // places.
        for (int columns = 9; columns <= 61; columns += 4) {
            form->resize(columns * metrics.horizontalAdvance(u'0') + 60, 500);
            // Lets the resize reach the pane before its layout is read; otherwise the lines would
            // still be those of the previous width.
            QCoreApplication::processEvents();
            QTextDocument* document = pane->document();
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                document->documentLayout()->blockBoundingRect(block); // lays the block out
                const QString text = block.text();
                QTextLayout* layout = block.layout();
                // Starts at the second line, as the first begins the block and has no break before
                // it.
                for (int k = 1; k < layout->lineCount(); ++k) {
                    // Finds the last visible character before the break. U+200D has no width, so
                    // any at the end of the line are stepped over to reach the character a reader
                    // sees there.
                    qsizetype before = layout->lineAt(k).textStart() - 1;
                    while (before > 0 && text[before] == QChar(0x200D))
                        --before;
                    // Only a word longer than the whole line may break where it must.
                    const qsizetype wordStart = text.lastIndexOf(u' ', before) + 1;
                    qsizetype wordEnd = text.indexOf(u' ', before);
                    // With no blank after the break the word is the last of the block and ends
                    // with it.
                    if (wordEnd < 0)
                        wordEnd = text.size();
                    const QString word = text.mid(wordStart, wordEnd - wordStart);
                    // Zero-width characters take no column and are left out of the length. A word
                    // of 17 visible characters may be split at 13 columns, but must stay whole
                    // from 17 on.
                    if (word.size() - word.count(QChar(0x200D)) > columns)
                        continue;
                    QVERIFY2(text[before] == u' ',
                             qPrintable(QStringLiteral("%1 columns: line broken at \"%2|%3\"")
                                            .arg(columns)
                                            .arg(text.mid(0, before + 1).right(8),
                                                 text.mid(layout->lineAt(k).textStart(), 8))));
                    ++checkedBreaks;
                }
            }
        }
        // Without this count the test would also pass if the pane did not wrap at all.
        QVERIFY(checkedBreaks > 100);

        // Copied or saved, the text is the report as kelm-cli prints it.
        pane->selectAll();
        pane->copy();
        // The join adds no newline after the last line, and any zero-width character left in the
        // copy would make the texts differ.
        QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(u'\n'));
    }

    void openDialogStartsClean()
    {
        // The name typed key by key brings up the completer's popup; Enter opens the file.
        QAbstractItemView* popup = nullptr;
        // The handler is registered first because mmSummaryClick does not return until the dialog
        // has ended.
        guard.Expect([&](QWidget* widget) {
            QFileDialog* dialog = kelm::test::FileDialogOrClose(widget);
            if (!dialog)
                return;
            dialog->setDirectory(dir.path());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* list = dialog->findChild<QListView*>("listView");
            // The dialog's file model loads a folder in the background, and the completer has
            // nothing to match until entries arrive.
            QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) > 0);
            edit->setFocus();
            QTest::keyClicks(edit, "Supplie");
            popup = edit->completer() ? edit->completer()->popup() : nullptr;
            QTRY_VERIFY(popup && popup->isVisible());
            QTest::keyClicks(edit, "r.cry");
            QTest::keyClick(edit, Qt::Key_Return);
            // If the first Return leaves the dialog open, a second one goes to whichever widget
            // has the focus now.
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
        // The findings go into flags that start as false and are checked after the dialog has
        // ended. A failed QVERIFY in here would leave only the lambda, before reject could close
        // the dialog.
        guard.Expect([&](QWidget* widget) {
            QFileDialog* dialog = kelm::test::FileDialogOrClose(widget);
            if (!dialog)
                return;
            dialog->setDirectory(dir.path());
            auto* list = dialog->findChild<QListView*>("listView");
            // Gives the folder time to load, so that a selection arriving with the entries would
            // be noticed.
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
        // An identity matrix of order 2: the zeros off the diagonal are what makes the calculation
        // divide by zero.
        const QString zero = kelm::test::WriteMatrixFile(
            dir.filePath("zero.cry"), kelm::test::Lines({"2", "    1    0", "    0    1", "Цель"}));
        QString shown;
        // Whatever widget appears is closed so that the command can return; one that is no message
        // box leaves the text empty and fails the comparison.
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            shown = box ? box->text() : QString();
            widget->close();
        });
        Answer(zero);
        Action("mmSummary")->trigger();
        QCOMPARE(shown, QStringLiteral("Floating point division by zero."));
        // The goal line written before the failure stays in the pane, but such a partial report
        // cannot be saved.
        QCOMPARE(form->PaneLines(),
                 QStringList{"       Цель анализа (или критерий оценки) - Цель"});
        QVERIFY(!Action("mmSave")->isEnabled());
    }
};

// Q_OBJECT is used in a source file rather than a header, so the generated moc code has to be
// included at the end, after the class is complete.
KELM_UI_TEST_MAIN(TestCommandsInWindow)
#include "tst_commands.moc"
