// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using kelm::TForm1;

/// The Tools menu and its analysis window, seen from the main window: the About gate, the
/// source the items act on, and that no item touches the pane, the caption, ResultName or
/// Save.
class TestToolsWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<kelm::TAboutBox> about;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }
    QWidget* AnalysisWindow() const { return kelm::test::SettledAnalysisWindow(form.get()); }
    /// The tabs as they stand, computed or not.
    QTabWidget* Tabs() const
    {
        // Looks the window up without waiting for it, unlike AnalysisWindow(), so a test can see a
        // tab while it is still computing. Gives null before the window exists.
        auto* window = form->findChild<QWidget*>("AnalysisWindow");
        return window ? window->findChild<QTabWidget*>("AnalysisTabs") : nullptr;
    }

    /// Answers every open dialog with path, counting the dialogs.
    int dialogs = 0;
    // Title and start folder of the latest dialog; the next one overwrites them, so a test that
    // compares two dialogs must copy the first pair.
    QString lastTitle, lastFolder;
    void Answer(const std::optional<QString>& path)
    {
        // The path is captured by value because the handler stays installed after Answer returns,
        // until another one replaces it. Installing a new answer does not reset the count: a test
        // that answers twice reads the total of both.
        form->DialogAnswer = [this, path](QFileDialog& dialog) -> std::optional<QString> {
            ++dialogs;
            lastTitle = dialog.windowTitle();
            lastFolder = dialog.directory().absolutePath();
            return path;
        };
    }

    /// What a Tools item must leave as it was.
    struct TWindowState {
        // The defaulted comparison covers all four members, so a field added here is compared
        // without further work, provided WindowState() fills it in the same order.
        QStringList Pane;
        QString Caption;
        QString ResultName;
        bool SaveEnabled = false;
        bool operator==(const TWindowState&) const = default;
    };
    TWindowState WindowState() const
    {
        return {form->PaneLines(), form->windowTitle(), form->State().ResultName,
                Action("mmSave")->isEnabled()};
    }

    // Arms the guard for one expected box, so it must be called before the action that raises it.
    // Both strings are captured by reference and must live until guard.Verify() has run. The texts
    // are read before the widget is closed; a widget that is not a message box leaves shown empty,
    // which then fails the caller's comparison.
    void ExpectErrorBox(QString& shown, QString& caption)
    {
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            shown = box ? box->text() : QString();
            caption = widget->windowTitle();
            widget->close();
        });
    }

private slots:
    void initTestCase()
    {
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable("cannot encode " + failed.join(", ")));
    }

    void init()
    {
        // The test object is shared by all tests and data rows, so the count has to start afresh
        // for each one.
        dialogs = 0;
        kelm::test::OpenMainWindow(form, &about);
    }

    void cleanup() { kelm::test::CloseMainWindow(guard, form, &about); }

    void toolsWaitForTheAboutBox()
    {
        QMenu* tools = form->ToolsMenu();
        QVERIFY(tools);
        // Every title and item has its mnemonic; the texts read without it.
        QCOMPARE(QString(tools->title()).remove('&'), QStringLiteral("Tools"));
        QVERIFY(!tools->menuAction()->isEnabled());
        QStringList items;
        // Separators are skipped, so the list below pins the order and wording of the items but
        // not how they are grouped.
        for (const QAction* action : tools->actions())
            if (!action->isSeparator())
                items << QString(action->text()).remove('&');
        QCOMPARE(items, (QStringList{"Диагностика суждений…", "Методы и согласованность…",
                                     "Чувствительность…", "Динамическая чувствительность…",
                                     "Дерево иерархии…", "Групповое решение…", "Экспорт JSON…",
                                     "Экспорт CSV…", "Отчёт…", "Недавние источники",
                                     "Новая матрица…", "Открыть матрицу для правки…",
                                     "Новая иерархия…", "Разделитель дробной части"}));

        // Closing the box enables nothing; its OK enables Tools with Matrix and Hierarchy.
        Action("AboutEntry")->trigger();
        about->close();
        QVERIFY(!tools->menuAction()->isEnabled());
        // The box was closed without OK, so it has to be opened again before its button can be
        // clicked.
        Action("AboutEntry")->trigger();
        QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        QVERIFY(tools->menuAction()->isEnabled());
        QVERIFY(Action("mmOpen")->isEnabled());
        QVERIFY(Action("mmGroup")->isEnabled());
    }

    void itemsLeaveTheWindowAlone_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("tab");
        // Two sources times two items give four rows. Sensitivity gets a row of its own below,
        // with the hierarchy alone, because its tab is disabled for a single matrix.
        for (const auto& [command, file] : {std::pair{"mmDetailed", "Supplier.cry"},
                                            std::pair{"OpenAnalysis1", "Car/Цена.cry"}}) {
            const QString source = QString::fromUtf8(command) + " " + QString::fromUtf8(file);
            QTest::newRow(qPrintable(source + ", diagnosis"))
                << command << file << "mmDiagnosis" << 0;
            QTest::newRow(qPrintable(source + ", methods")) << command << file << "mmMethods" << 1;
        }
        QTest::newRow("hierarchy, sensitivity") << "OpenAnalysis1"
                                                << "Car/Цена.cry"
                                                << "mmSensitivity" << 2;
    }

    void itemsLeaveTheWindowAlone()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, item);
        QFETCH(int, tab);
        Answer(dir.filePath(file));
        Action(qPrintable(command))->trigger();
        // Taken after the command has reported and before the item runs, so any difference later
        // comes from the item.
        const TWindowState before = WindowState();
        // Guards the comparison itself: with an empty pane before and after, the equality below
        // would hold without proving anything.
        QVERIFY(before.Pane.size() > 10);
        QCOMPARE(dialogs, 1);

        // From here on a dialog would be cancelled and counted, so the count staying at 1 shows
        // that the item opened none.
        Answer(std::nullopt);
        Action(qPrintable(item))->trigger();
        QCOMPARE(dialogs, 1); // the items act on what the command analysed, asking nothing
        // Checked before AnalysisWindow() waits for the computation, so this sees the state right
        // after the item returns; the check at the end of the test repeats it once the tabs have
        // settled.
        QVERIFY(WindowState() == before);
        QWidget* window = AnalysisWindow();
        QVERIFY(window && window->isVisible() && window->isWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("KELM.AHP - Анализ решений"));
        QVERIFY(!window->isModal());
        QCOMPARE(Tabs()->currentIndex(), tab);
        QStringList tabs;
        for (int t = 0; t < Tabs()->count(); ++t)
            tabs << Tabs()->tabText(t).remove('&');
        QCOMPARE(tabs, (QStringList{"Диагностика", "Методы", "Чувствительность",
                                    "Динамическая чувствительность"}));
        // Both sensitivity tabs need a hierarchy: they are enabled for OpenAnalysis1 and stay
        // visible but disabled for mmDetailed.
        QCOMPARE(Tabs()->isTabEnabled(2), command == "OpenAnalysis1");
        QCOMPARE(Tabs()->isTabEnabled(3), command == "OpenAnalysis1");

        // The window is reused by every item.
        Action("mmMethods")->trigger();
        // Counts the windows under the form by object name; a second item that built its own
        // window would make this 2.
        QCOMPARE(form->findChildren<QWidget*>("AnalysisWindow").size(), 1);
        QCOMPARE(Tabs()->currentIndex(), 1);
        QVERIFY(WindowState() == before);
    }

    void withoutACommandTheItemsAsk_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("diagnosis") << "mmDiagnosis";
        QTest::newRow("methods") << "mmMethods";
        QTest::newRow("sensitivity") << "mmSensitivity";
        QTest::newRow("JSON") << "mmExportJson";
        QTest::newRow("CSV") << "mmExportCsv";
    }

    void withoutACommandTheItemsAsk()
    {
        QFETCH(QString, item);
        const TWindowState before = WindowState();
        Answer(std::nullopt);
        Action(qPrintable(item))->trigger();
        QCOMPARE(dialogs, 1);
        // Copied now because the mmSummary dialog further down overwrites both members.
        const QString title = lastTitle, folder = lastFolder;
        // A cancelled dialog must leave no window behind, not even an empty one.
        QVERIFY(!AnalysisWindow());
        QVERIFY(WindowState() == before);
        // The folder of the cancelled dialog must not be kept as the base folder either.
        QVERIFY(form->State().BaseFolder.isEmpty());

        // The dialog is the commands' own, with their title, starting where they start.
        Action("mmSummary")->trigger();
        QCOMPARE(title, lastTitle);
        QCOMPARE(folder, lastFolder);
    }

    void sensitivityOfAMatrixAsksForAHierarchy()
    {
        // The remembered source is a single matrix, which sensitivity cannot use, so the item has
        // to ask although a source exists.
        Answer(dir.filePath("Supplier.cry"));
        Action("mmSummary")->trigger();
        const TWindowState before = WindowState();
        Answer(dir.filePath("Car/Цена.cry"));
        Action("mmSensitivity")->trigger();
        // One dialog for mmSummary and one for mmSensitivity.
        QCOMPARE(dialogs, 2);
        // The hierarchy was chosen for the analysis window alone, so the pane, caption and
        // ResultName still belong to the matrix.
        QVERIFY(WindowState() == before);
        QVERIFY(AnalysisWindow() && AnalysisWindow()->isVisible());
        QCOMPARE(Tabs()->currentIndex(), 2);
        QVERIFY(Tabs()->isTabEnabled(2));

        // What the dialog chose is not remembered: the next item acts on the matrix again.
        Action("mmDiagnosis")->trigger();
        QCOMPARE(dialogs, 2);
        // The disabled tab is the evidence: had the hierarchy been kept as the source, tab 2 would
        // still be enabled.
        QVERIFY(!Tabs()->isTabEnabled(2));
    }

    void aFailedCommandIsNotRemembered()
    {
        Answer(dir.filePath("Supplier.cry"));
        Action("mmSummary")->trigger();
        // A matrix of order 2 whose two off-diagonal judgements are 0, so the file can be opened
        // but its analysis ends in an error box.
        const QString zero = kelm::test::WriteMatrixFile(
            dir.filePath("zero.cry"), kelm::test::Lines({"2", "    1    0", "    0    1", "Цель"}));
        QString shown, caption;
        ExpectErrorBox(shown, caption);
        Answer(zero);
        Action("mmSummary")->trigger();
        guard.Verify();
        // Taken after the failure, since the failed command may itself have changed the window;
        // the test is about what the later item changes.
        const TWindowState before = WindowState();

        // The cancelled Matrix command keeps the source too: the pane still shows its report.
        Answer(std::nullopt);
        Action("mmSummary")->trigger();
        Action("mmDiagnosis")->trigger();
        // The three dialogs are the three mmSummary runs: Supplier, zero.cry and the cancelled
        // one. mmDiagnosis adds none, so a source was still held after the failure and after the
        // cancel.
        QCOMPARE(dialogs, 3);
        QVERIFY(AnalysisWindow() && AnalysisWindow()->isVisible());
        QVERIFY(WindowState() == before);
    }

    void exportsEqualTheCli_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("format");
        QTest::newRow("matrix JSON") << "mmSummary"
                                     << "Supplier.cry"
                                     << "mmExportJson"
                                     << "json";
        QTest::newRow("matrix CSV") << "mmDetailed"
                                    << "Supplier.cry"
                                    << "mmExportCsv"
                                    << "csv";
        QTest::newRow("hierarchy JSON") << "mmOpenAnalysisShot"
                                        << "Car/Цена.cry"
                                        << "mmExportJson"
                                        << "json";
        QTest::newRow("hierarchy CSV") << "OpenAnalysis1"
                                       << "Car/Цена.cry"
                                       << "mmExportCsv"
                                       << "csv";
    }

    void exportsEqualTheCli()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, item);
        QFETCH(QString, format);
        Answer(dir.filePath(file));
        Action(qPrintable(command))->trigger();
        const TWindowState before = WindowState();

        // Named after the format, so the json row writes export.json. The two rows of a format
        // write the same path one after the other, and the later row must replace what the earlier
        // one left.
        const QString target = dir.filePath("export." + format);
        QString filter, suffix;
        // Replaces the handler that Answer installed, so this dialog is not counted. It captures
        // locals by reference, which works because the export runs its dialog before trigger()
        // returns.
        form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
            filter = dialog.nameFilters().join(";;");
            suffix = dialog.defaultSuffix();
            return target;
        };
        Action(qPrintable(item))->trigger();
        // For json this expects the filter "JSON (*.json)" and the default suffix "json".
        QCOMPARE(filter, format.toUpper() + " (*." + format + ")");
        QCOMPARE(suffix, format);
        QVERIFY(WindowState() == before);

        // True for mmOpenAnalysisShot and OpenAnalysis1, the two commands in the data that analyse
        // a folder.
        const bool hierarchy = command.startsWith("mmOpenAnalysis") || command == "OpenAnalysis1";
        // The dialog picks one file of a hierarchy, whereas the command line takes its folder:
        // Car/Цена.cry becomes the absolute path of Car.
        const QString input =
            hierarchy ? QFileInfo(dir.filePath(file)).absolutePath() : dir.filePath(file);
        const kelm::test::CliResult cli =
            kelm::test::RunCli({hierarchy ? "hierarchy" : "matrix", "--format=" + format, input});
        // Checked before the bytes, so a failed CLI run is reported as such and not as a
        // difference in content.
        QCOMPARE(cli.ExitCode, 0);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // A comparison of raw bytes, so encoding, line ends and number formatting must agree too,
        // not just the values.
        QCOMPARE(written.readAll(), cli.Out);
    }

    void exportFailureAndCancel()
    {
        Answer(dir.filePath("Supplier.cry"));
        Action("mmSummary")->trigger();
        const TWindowState before = WindowState();

        // Cancelling the save dialog writes nothing.
        const QString existing = dir.filePath("kept.json");
        // The file exists beforehand with known content, so a write in spite of the cancel would
        // show.
        kelm::test::WriteBytes(existing, "kept");
        Answer(std::nullopt);
        Action("mmExportJson")->trigger();
        QFile kept(existing);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));

        // The parent folder does not exist, so creating the file has to fail.
        const QString missing = dir.filePath("no such folder/out.json");
        Answer(missing);
        QString shown, caption;
        // Has to be armed before the export, because the box appears while trigger() is still
        // running.
        ExpectErrorBox(shown, caption);
        Action("mmExportJson")->trigger();
        guard.Verify();
        QCOMPARE(shown, "Cannot create file " + QFileInfo(missing).absoluteFilePath() + ".");
        QVERIFY(WindowState() == before);
    }

    /// What a tab shows in place of its figures (its error, or that it is computing), or
    /// an empty text when it shows its figures.
    QString TabStatus(int tab) const
    {
        // A page that is not a stack, or whose current widget is not the status page, counts as
        // showing its figures. Tabs() must exist, so callers open the window first.
        auto* page = qobject_cast<QStackedWidget*>(Tabs()->widget(tab));
        if (!page || page->currentWidget()->objectName() != "AnalysisStatus")
            return QString();
        return page->currentWidget()->findChild<QLabel*>("AnalysisStatusText")->text();
    }

    void implausibleFiguresSayWhy()
    {
        QFile supplier(kelm::test::SamplesDir() + "/Supplier.txt");
        QVERIFY(supplier.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(supplier.readAll());
        // Both strings are ten characters long, so the fields of the row keep their columns and
        // only the judgement itself changes.
        text.replace("    1    3", "    1 1E99");
        Answer(kelm::test::WriteMatrixFile(dir.filePath("implausible.cry"), text));
        Action("mmMethods")->trigger();
        QVERIFY(AnalysisWindow() && AnalysisWindow()->isVisible());
        // The tab says what cannot be and which judgements caused it, as kelm-cli does.
        QTRY_VERIFY2(TabStatus(1).startsWith("Invalid floating point operation: "),
                     qPrintable(TabStatus(1)));
        // The lower bound is the reciprocal of the judgement: 1E99 one way is 1e-99 the other.
        QVERIFY2(TabStatus(1).contains("judgements range from 1e-99 to 1e+99"),
                 qPrintable(TabStatus(1)));
    }

    void errorsShowInTheirTab_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // Whether the export fails as well: a field that is not a number cannot be read at all,
        // while a negative judgement can be read and is refused by the analysis tabs alone.
        QTest::addColumn<bool>("exportFails");
        // Both fields are five characters wide, and the expected message quotes the whole field
        // with its leading blanks.
        QTest::newRow("not a number") << "  0.9"
                                      << "  0,9"
                                      << "'  0,9' is not a valid floating point value." << true;
        // The sign takes the place of one blank, so the field stays five wide and the columns
        // after it do not move.
        QTest::newRow("not positive") << "    3"
                                      << "   -3"
                                      << "Judgement (1, 2) is not positive." << false;
    }

    void errorsShowInTheirTab()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(bool, exportFails);
        QFile supplier(kelm::test::SamplesDir() + "/Supplier.txt");
        QVERIFY(supplier.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(supplier.readAll());
        // A file of its own, because it is rewritten during the test and the encoded samples are
        // shared with the other tests.
        const QString path = kelm::test::WriteMatrixFile(dir.filePath("changing.cry"), text);
        Answer(path);
        Action("mmSummary")->trigger();
        const TWindowState before = WindowState();
        // The file is read again: now it breaks. Each tab tells it in its place, no box.
        QString broken = text;
        broken.replace(from, to);
        // The same path is overwritten after the command has analysed it, so the error can appear
        // only if the item reads the file again.
        kelm::test::WriteMatrixFile(path, broken);
        Action("mmMethods")->trigger();
        QVERIFY(AnalysisWindow() && AnalysisWindow()->isVisible());
        QCOMPARE(Tabs()->currentIndex(), 1);
        QCOMPARE(TabStatus(1), message);
        // Switching the tab makes it compute for itself; the wait that follows lets it finish
        // before its status is read.
        Tabs()->setCurrentIndex(0);
        QVERIFY(AnalysisWindow());
        QCOMPARE(TabStatus(0), message);
        QVERIFY(WindowState() == before);

        // Mended, the file shows its figures again at the next item.
        kelm::test::WriteMatrixFile(path, text);
        Action("mmDiagnosis")->trigger();
        QVERIFY(AnalysisWindow());
        // Empty means that the figures have replaced the error.
        QCOMPARE(TabStatus(0), QString());

        // The exports (which take any judgement, as the Matrix command does) read the file
        // before they ask where to write.
        if (!exportFails)
            return;
        // The file was mended for the step before, so it has to be broken again.
        kelm::test::WriteMatrixFile(path, broken);
        QString shown, caption;
        ExpectErrorBox(shown, caption);
        // Set to zero to leave out the mmSummary dialog; the 0 expected below then means that no
        // save dialog came up.
        dialogs = 0;
        Action("mmExportJson")->trigger();
        guard.Verify();
        QCOMPARE(caption, QStringLiteral("KELM.matrix"));
        QCOMPARE(shown, message);
        QCOMPARE(dialogs, 0);
        QVERIFY(WindowState() == before);
    }

    /// A hierarchy with a judgement below 0 is analysed by the Hierarchy command and by
    /// kelm-cli sensitivity, refused by kelm-cli methods and diagnose: the tabs follow the
    /// same rules, each with its own outcome.
    void tabsLoadAsTheCliDoes()
    {
        // Works on a copy of the Car folder, as one of its files is about to change and other
        // tests read the original.
        const QString folder = dir.filePath("negative");
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : QDir(dir.filePath("Car")).entryList(QDir::Files))
            QVERIFY(QFile::copy(dir.filePath("Car/") + name, folder + "/" + name));
        QFile price(kelm::test::SamplesDir() + "/Car/1 Цена.txt");
        QVERIFY(price.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(price.readAll());
        // Without this check a changed sample would make the replacement do nothing, and the test
        // would run on a valid hierarchy.
        QVERIFY(text.contains("    1    3    5    2"));
        // Turns judgement (1, 2) from 3 into -3 within the same five-character field.
        text.replace("    1    3    5    2", "    1   -3    5    2");
        QFile::remove(folder + "/1 Цена.cry");
        kelm::test::WriteMatrixFile(folder + "/1 Цена.cry", text);

        Answer(folder + "/1 Цена.cry");
        Action("OpenAnalysis1")->trigger();
        Action("mmSensitivity")->trigger();
        QVERIFY(AnalysisWindow());
        // Sensitivity accepts the negative judgement, so its tab shows figures and no status text.
        QCOMPARE(TabStatus(2), QString());
        const kelm::test::CliResult cli =
            kelm::test::RunCli({"sensitivity", "--format=json", "--decimal-separator=.", folder});
        QCOMPARE(cli.ExitCode, 0);
        // Takes the crossings of the first entry of criteria_sensitivity. A missing key would give
        // an empty array, which the check after it catches; the loop below would otherwise pass
        // without comparing anything.
        const QJsonArray crossings = QJsonDocument::fromJson(cli.Out)
                                         .object()["criteria_sensitivity"]
                                         .toArray()[0]
                                         .toObject()["crossings"]
                                         .toArray();
        QVERIFY(!crossings.isEmpty());
        auto* table = AnalysisWindow()->findChild<QTableView*>("CrossingTable");
        QCOMPARE(table->model()->rowCount(), int(crossings.size()));
        // Compares the numbers stored under Qt::UserRole, not the displayed text, so rounding in
        // the table does not matter. Rows must come in the order of the JSON array.
        for (int c = 0; c < int(crossings.size()); ++c)
            QCOMPARE(table->model()->index(c, 0).data(Qt::UserRole).toDouble(),
                     crossings[c].toObject()["x"].toDouble());

        // These two commands refuse the same folder. The tab must show the text that the command
        // line writes to its error output, less the surrounding white space.
        for (const auto& [tab, command] : {std::pair{0, "diagnose"}, std::pair{1, "methods"}}) {
            Tabs()->setCurrentIndex(tab);
            QVERIFY(AnalysisWindow());
            const kelm::test::CliResult refused = kelm::test::RunCli({command, folder});
            QCOMPARE(refused.ExitCode, 1);
            QCOMPARE(TabStatus(tab), QString::fromUtf8(refused.Err).trimmed());
        }
        // The failures of the other two tabs must not have cleared the figures that this one
        // already shows.
        QCOMPARE(TabStatus(2), QString());
    }

    void busyInsideTheWindow()
    {
        // The window comes up at once and tells inside it that it computes; the program's
        // cursor stays as it was.
        Answer(dir.filePath("Car/Цена.cry"));
        Action("OpenAnalysis1")->trigger();
        Action("mmSensitivity")->trigger();
        // Looked up directly, since AnalysisWindow() would wait until the computation is over and
        // the busy state would be gone.
        auto* window = form->findChild<QWidget*>("AnalysisWindow");
        QVERIFY(window && window->isVisible());
        // Null means that no override cursor is set for the application.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(TabStatus(2), QStringLiteral("Вычисляется…"));
        auto* progress = Tabs()->widget(2)->findChild<QProgressBar*>("AnalysisProgress");
        // isVisibleTo(window) asks whether the bar would show whenever the window does, so the
        // answer does not depend on the window's own state on screen.
        QVERIFY(progress && progress->isVisibleTo(window));
        // This call does the waiting: the status read before it says busy, the one after it is
        // empty.
        QVERIFY(AnalysisWindow());
        QCOMPARE(TabStatus(2), QString());
        QVERIFY(!progress->isVisible());
    }

    /// The page of a tab and its status button ("Отменить" while computing).
    QPushButton* StatusButton(int tab) const
    {
        // Needs an existing window; the button is found by name, and its text tells whether it
        // would cancel or compute again.
        return Tabs()->widget(tab)->findChild<QPushButton*>("AnalysisStatusButton");
    }

    void cancelAndCloseDropTheComputation()
    {
        // The click comes before the event loop could deliver the result, however soon it
        // is there.
        const QString path =
            kelm::test::WriteRandomMatrix(dir.filePath("order20.cry"), 20, "Цель", 20);
        Answer(path);
        Action("mmSummary")->trigger();
        Action("mmDiagnosis")->trigger();
        auto* window = form->findChild<QWidget*>("AnalysisWindow");
        // No event loop has run since the trigger, so even a worker that has already finished
        // cannot have delivered its result yet.
        QVERIFY(window && window->property("computing").toBool());
        QCOMPARE(StatusButton(0)->text().remove('&'), QStringLiteral("Отменить"));

        // Cancel: the tab says so at once, and the result still coming is not shown.
        StatusButton(0)->click();
        QVERIFY(!window->property("computing").toBool());
        QCOMPARE(TabStatus(0), QStringLiteral("Вычисление отменено."));
        // First the pool finishes its work, then the short wait runs the event loop so that a
        // queued result could arrive. A result that was not dropped would replace the cancelled
        // text checked next.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(20);
        QCOMPARE(TabStatus(0), QStringLiteral("Вычисление отменено."));
        // Asked again, it computes again.
        QCOMPARE(StatusButton(0)->text().remove('&'), QStringLiteral("Вычислить снова"));
        // The same button now starts the computation again, and this time it is allowed to finish.
        StatusButton(0)->click();
        QVERIFY(window->property("computing").toBool());
        QVERIFY(AnalysisWindow());
        QCOMPARE(TabStatus(0), QString());

        // Closing the window drops what is being computed; the next item computes afresh.
        Action("mmDiagnosis")->trigger();
        QVERIFY(window->property("computing").toBool());
        window->close();
        // Closing hides the window and the pointer stays usable: the checks below still read the
        // window and its tabs.
        QVERIFY(!window->isVisible());
        QVERIFY(!window->property("computing").toBool());
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(20);
        // Still the busy text: closing dropped the result without writing anything in its place,
        // and the late result did not get through.
        QCOMPARE(TabStatus(0), QStringLiteral("Вычисляется…"));
        // Opening the window again must start a new computation, or the tab would stay at its busy
        // text for good.
        Action("mmDiagnosis")->trigger();
        QVERIFY(AnalysisWindow() && window->isVisible());
        QCOMPARE(TabStatus(0), QString());
    }

    void aSmallFolderIsLeftUnanalysed()
    {
        // Two files, one below the minimum of three. Their content does not matter to the expected
        // message, so the same matrix serves for both.
        QVERIFY(QDir().mkpath(dir.filePath("small")));
        for (const char* name : {"Criteria.cry", "Only.cry"})
            QVERIFY(QFile::copy(dir.filePath("Supplier.cry"), dir.filePath("small/") + name));
        Answer(dir.filePath("small/Only.cry"));
        Action("mmSensitivity")->trigger();
        QVERIFY(AnalysisWindow() && AnalysisWindow()->isVisible());
        // The message stands in the summary label of the sensitivity tab. It is an ordinary
        // outcome and raises no error box; a box would have been unexpected here.
        auto* summary = AnalysisWindow()->findChild<QLabel*>("SensitivitySummary");
        QCOMPARE(summary->text(),
                 QStringLiteral("В папке меньше трёх файлов: иерархия не анализируется."));
    }
};

KELM_UI_TEST_MAIN(TestToolsWindow)
#include "tst_toolswindow.moc"
