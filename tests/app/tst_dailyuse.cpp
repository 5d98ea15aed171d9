// SPDX-License-Identifier: MIT
// The editor and builder as a daily tool: verdicts that name their rules, advice that can be
// followed, the keyboard, window sizes and the save folders.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/app/SaveFolders.h"

#include "kelm/app/WindowHabits.h"
#include "kelm/documents/JudgementMatrix.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using kelm::TMatrixEditor;

// Editor tests call Open and leave the window to cleanup, while the tests of the main window and
// the builder own theirs as locals and take them down themselves. The guard and the temporary
// folder are shared by all.
class TestDailyUse : public QObject
{
    Q_OBJECT

private:
    // An editor may delete itself when closed. QPointer then turns null, which cleanup and the
    // Ctrl+W check depend on.
    QPointer<TMatrixEditor> editor;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    // Finds a child of the current editor by object name and type; both must match. A miss is
    // logged by name and returned as null, so a crash or failure that follows can be traced to the
    // name.
    template <typename T> T* Child(const char* name) const
    {
        T* child = editor->findChild<T*>(QLatin1String(name));
        if (!child)
            qWarning("no child %s", name);
        return child;
    }

    // Opens a fresh editor with the given decimal separator. The pointer is simply overwritten, so
    // a test that calls this twice has to close the first editor before, as editorRemembersItsSize
    // does.
    void Open(QChar separator = QLatin1Char('.'))
    {
        editor = new TMatrixEditor(separator);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
    }

    /// The matrix whose verdicts disagree: CR 0.0930 passes the program's rule only.
    static kelm::TJudgementMatrix Disputed()
    {
        // Consistency would need 4 × 4 = 16 in the corner where 6 stands. The principal eigenvalue
        // is about 3.108, so CI is about 0.054, and divided by the random index 0.58 this gives CR
        // 0.0930: under 0.1 but over 0.05.
        return kelm::TJudgementMatrix({{1, 4, 6}, {0.25, 1, 4}, {1.0 / 6, 0.25, 1}}, 3,
                                      QStringLiteral("Цель"), {"A", "B", "C"});
    }

    QTableView* Grid() const { return Child<QTableView>("GridView"); }
    QString EntryMessage() const { return Child<QLabel>("EntryMessage")->text(); }
    /// Enters text on a cell as its editor commits it.
    void Enter(int row, int column, const QString& text)
    {
        // The cell is made current first, as it would be for a user typing in it. The text then
        // goes straight to the model, so no editing widget has to be opened.
        Grid()->setCurrentIndex(Grid()->model()->index(row, column));
        Grid()->model()->setData(Grid()->model()->index(row, column), text, Qt::EditRole);
    }

    /// Whether this run can keep settings at all (an unprivileged run may have no
    /// writable configuration folder); the tests of remembered values need it.
    static bool SettingsKept()
    {
        // Writes a probe value and checks twice: the status after sync, and the file itself once
        // the QSettings object is gone. The file name is fetched inside the block because the
        // object does not live beyond it.
        QString file;
        {
            const std::unique_ptr<QSettings> settings = kelm::ProgramSettings();
            settings->setValue(QStringLiteral("Test/probe"), 1);
            settings->sync();
            file = settings->fileName();
            if (settings->status() != QSettings::NoError)
                return false;
        }
        return QFile::exists(file);
    }

private slots:
    void initTestCase()
    {
        // Window sizes are remembered in a settings file of the test's own: the fixture's
        // configuration folder belongs to this process alone.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                      "/window.ini");
    }

    void cleanup()
    {
        // The editor is null if no test opened one or if it has deleted itself. Deleting it
        // directly sends no close event to the editor's own handler, so unsaved edits cannot raise
        // a question here; the attribute is cleared first to leave a single deletion.
        if (editor) {
            editor->setAttribute(Qt::WA_DeleteOnClose, false);
            delete editor;
        }
        guard.Verify();
    }

    void editorVerdictsNameTheirRules()
    {
        // The comma passed here is what the labels must use in every number, the limits included:
        // 0,0930 and 0,1.
        Open(QLatin1Char(','));
        editor->SetMatrix(Disputed(), QString());
        const QString cr = Child<QLabel>("CrLabel")->text();
        // The same CR gets two verdicts, each with its limit: 0.0930 is acceptable under 0.1 and
        // not under 0.05, the limit named for n = 3.
        QCOMPARE(cr, QStringLiteral("ОС = 0,0930\nОС ≤ 0,1 (правило программы): приемлемо\n"
                                    "ОС ≤ 0,05 (рекомендация Саати для n = 3): неприемлемо"));
        // Only the verdict at the end is compared. With geometric mean weights the GCI of this
        // matrix is ln(16/6)² / 3, about 0.32, so it just misses the limit of 0.31.
        QVERIFY(
            Child<QLabel>("GciLabel")
                ->text()
                .endsWith(QStringLiteral("GCI ≤ 0,31 (Агуарон и Морено-Хименес): неприемлемо")));
        auto* note = Child<QLabel>("VerdictsNote");
        // isVisibleTo tells whether the note itself is hidden within the editor, whatever the
        // state of the window on the screen.
        QVERIFY(note->isVisibleTo(editor));
        QVERIFY(note->text().startsWith(QStringLiteral("Правила расходятся")));

        // A consistent matrix: every rule agrees, and the note goes.
        editor->SetMatrix(kelm::TJudgementMatrix(3), QString());
        QVERIFY(!note->isVisibleTo(editor));
    }

    /// Lowering the order asks first, naming what goes; a Cancel keeps everything, and what
    /// went comes back when the order rises again before a save.
    void lowerOrderAsksAndRestores()
    {
        Open();
        editor->SetMatrix(Disputed(), QString());
        auto* order = Child<QSpinBox>("OrderSpin");
        QString question;
        // Prepares the reply to the next message box. The button is captured by value because this
        // call returns before the box opens; the question is captured by reference so the test can
        // read it afterwards.
        const auto answer = [&](QMessageBox::StandardButton button) {
            guard.Expect([&question, button](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                question = box->text();
                box->button(button)->click();
            });
        };
        // Must come before setValue: the box opens inside that call, which returns only after a
        // button has been clicked.
        answer(QMessageBox::Cancel);
        order->setValue(2);
        guard.Verify();
        // The question has to name the object that would be lost, here the third one with its
        // label and its name.
        QVERIFY2(question.contains(QStringLiteral("O.3 «C»")), qPrintable(question));
        QCOMPARE(editor->Matrix().Order(), 3);
        // After a Cancel the spin box has to go back too, or it would show 2 over a matrix of
        // order 3.
        QCOMPARE(order->value(), 3);

        answer(QMessageBox::Yes);
        order->setValue(2);
        guard.Verify();
        QCOMPARE(editor->Matrix().Order(), 2);
        // Raising the order needs no reply, so none is prepared. The third column must return as 6
        // and 4, together with its name.
        order->setValue(3);
        QCOMPARE(editor->Matrix().Order(), 3);
        QCOMPARE(editor->Matrix().Value(0, 2), 6.0);
        QCOMPARE(editor->Matrix().Value(1, 2), 4.0);
        QCOMPARE(editor->Matrix().Names().value(2), QStringLiteral("C"));

        // Each cell's tooltip reads the judgement in words.
        QVERIFY2(
            Grid()
                ->model()
                ->index(1, 0)
                .data(Qt::ToolTipRole)
                .toString()
                .endsWith(QStringLiteral("«O.1 A» между «немного» и «существенно важнее» «O.2 B»")),
            qPrintable(Grid()->model()->index(1, 0).data(Qt::ToolTipRole).toString()));
    }

    // Lowers the number of criteria from 3 to 2 twice, first refused and then accepted.
    void builderAsksBeforeACriterionGoes()
    {
        QPointer<kelm::THierarchyBuilder> builder = new kelm::THierarchyBuilder(QChar('.'));
        // The test deletes the builder itself, so closing must not do it as well.
        builder->setAttribute(Qt::WA_DeleteOnClose, false);
        builder->show();
        auto* criteria = builder->findChild<QSpinBox*>("CriteriaSpin");
        QString question;
        // Cancel has to come first. After a Yes the value would already be 2, and setting 2 again
        // would change nothing and ask nothing.
        for (const auto button : {QMessageBox::Cancel, QMessageBox::Yes}) {
            guard.Expect([&question, button](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                question = box->text();
                box->button(button)->click();
            });
            criteria->setValue(2);
            guard.Verify();
            QCOMPARE(criteria->value(), button == QMessageBox::Yes ? 2 : 3);
        }
        // The question must say that the criterion goes together with its matrix.
        QVERIFY2(question.contains(QStringLiteral("с матрицей")), qPrintable(question));
        delete builder;
    }

    void offScaleValuesAreTold_data()
    {
        // Each row gives the text typed, the text the cell shows afterwards and a part of the
        // message expected; an empty message means that nothing may be said.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("twelve") << "12"
                                << "12"
                                << "12 принято, но это значение вне шкалы Саати";
        QTest::newRow("decimal") << "9,99"
                                 << "9,99"
                                 << "9,99 принято, но это значение вне шкалы";
        QTest::newRow("largest") << "99999"
                                 << "99999"
                                 << "вне шкалы Саати";
        QTest::newRow("on the scale") << "7"
                                      << "7"
                                      << "";
        QTest::newRow("reciprocal") << "1/4"
                                    << "1/4"
                                    << "";
        // The refused case: the cell keeps its 1. By the rule in the message a fraction 1/k is
        // written as k/10, so 1/4 becomes 0.4, while 1/12 would become 1.2, which is no fraction
        // any more.
        QTest::newRow("fraction of twelve")
            << "1/12"
            << "1"
            << "только с 1 < k < 10: поле записывает дробь как k/10";
    }
    void offScaleValuesAreTold()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Open(QLatin1Char(','));
        // Entered above the diagonal of a new editor's matrix, where the cell still holds its
        // initial 1.
        Enter(0, 1, typed);
        QCOMPARE(Grid()->model()->index(0, 1).data().toString(), shown);
        // An empty expected text is contained in any message, so silence needs a check of its own.
        if (message.isEmpty())
            QVERIFY2(EntryMessage().isEmpty(), qPrintable(EntryMessage()));
        else
            QVERIFY2(EntryMessage().contains(message), qPrintable(EntryMessage()));
    }

    void scalePickerShowsTheCell()
    {
        Open();
        auto* picker = Child<QComboBox>("ScalePicker");
        // No cell chosen yet: no judgement to show.
        QCOMPARE(picker->currentText(), QString());
        editor->SetMatrix(kelm::TJudgementMatrix({{1, 3, 2.5}, {1.0 / 3, 1, 1.0 / 5}, {0.4, 5, 1}},
                                                 3, QStringLiteral("Цель"), {"A", "B", "C"}),
                          QString());
        // The picker can show only values of its list: 3, 1/3 and 1/5 appear, while 2.5 lies
        // between two steps and leaves it blank. So does the diagonal, which holds no judgement.
        const struct {
            int Row, Column;
            const char* Shown;
        } cells[] = {{0, 1, "3"}, {1, 0, "1/3"}, {1, 2, "1/5"}, {0, 2, ""}, {1, 1, ""}};
        for (const auto& cell : cells) {
            Grid()->setCurrentIndex(Grid()->model()->index(cell.Row, cell.Column));
            QCOMPARE(picker->currentText(), QString::fromUtf8(cell.Shown));
        }
        // A pick on the picker is the cell's, and the picker keeps showing it.
        Grid()->setCurrentIndex(Grid()->model()->index(0, 1));
        // Setting the index from code does not emit activated, the signal a user's pick sends, so
        // the test emits it itself.
        picker->setCurrentIndex(picker->findText("1/7"));
        emit picker->activated(picker->currentIndex());
        QCOMPARE(Grid()->model()->index(0, 1).data().toString(), QStringLiteral("1/7"));
        QCOMPARE(picker->currentText(), QStringLiteral("1/7"));
        // Another matrix: the cell shown is gone with the old one.
        editor->SetMatrix(kelm::TJudgementMatrix(4), QString());
        // The picker has to be blank only if no cell is current after the change of matrix;
        // otherwise it may show that cell's value.
        if (!Grid()->currentIndex().isValid())
            QCOMPARE(picker->currentText(), QString());
    }

    /// Tab walks the editor's fields through its tables, and back with Shift+Tab; Ctrl+S
    /// saves, Ctrl+W closes.
    void keyboardReachesEveryField()
    {
        Open();
        // Key presses go to QApplication::focusWidget, which is null while no window of the
        // program is active.
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        Child<QLineEdit>("GoalEdit")->setFocus();
        QList<QWidget*> visited;
        // Presses Tab until the grid is reached, twelve times at most, so a focus loop that leaves
        // the grid out ends in a failed check rather than an endless loop.
        for (int step = 0; step < 12 && !visited.contains(Grid()); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QVERIFY(visited.contains(Child<QTableView>("NamesView")));
        QVERIFY(visited.contains(Child<QComboBox>("ScalePicker")));
        QVERIFY(visited.contains(Grid()));
        // Tab must leave the table instead of moving from cell to cell, or the keyboard could not
        // get past it.
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != Grid());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), Grid());

        // The edit gives the save something to write and marks the matrix as modified; the save
        // must clear that mark again.
        Enter(0, 1, QStringLiteral("5"));
        const QString path = dir.filePath("keys.cry");
        editor->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
        QTest::keyClick(Grid(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(path));
        QVERIFY(!editor->IsModified());
        Enter(0, 1, QStringLiteral("7"));
        const QString other = dir.filePath("keys2.cry");
        editor->DialogAnswer = [other](QFileDialog&) -> std::optional<QString> { return other; };
        // With Shift the file is asked for again although the matrix already has one: the second
        // path exists only if the new answer was used.
        QTest::keyClick(Grid(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QFile::exists(other));
        QTest::keyClick(Grid(), Qt::Key_W, Qt::ControlModifier);
        // Deletion on close may be deferred, so either a null pointer or a hidden window counts as
        // closed. The matrix was just saved, and no reply to a question is prepared.
        QTRY_VERIFY(!editor || !editor->isVisible());
    }

    /// F10 opens the menu bar at its first usable menu; every Tools item has a mnemonic of
    /// its own.
    void menuBarByKeyboard()
    {
        std::unique_ptr<kelm::TForm1> form;
        std::unique_ptr<kelm::TAboutBox> about;
        // Passing the About box's pointer hands that window to the test, which needs it to check
        // the menus before and after its OK.
        kelm::test::OpenMainWindow(form, &about);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* windowMenu = form->findChild<QMenu*>("WindowMenu");
        bool shown = false;
        // Started before the key press, so it fires once the menu has had time to open, notes that
        // it is visible and closes it. The menu is the timer's context object, so nothing is
        // called should it be destroyed first.
        QTimer::singleShot(100, windowMenu, [&] {
            shown = windowMenu->isVisible();
            windowMenu->close();
        });
        // Before the About box's OK only the window menu can be used.
        QTest::keyClick(form.get(), Qt::Key_F10);
        QTRY_VERIFY(shown);
        kelm::test::MenuAction(form.get(), "AboutEntry")->trigger();
        QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F10);
        // With the About box confirmed, F10 has to land on another entry than before, and its
        // popup must really open.
        QTRY_COMPARE(form->menuBar()->activeAction(), kelm::test::MenuAction(form.get(), "mmOpen"));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QApplication::activePopupWidget()->close();

        QSet<QChar> keys;
        const QMenu* tools = form->ToolsMenu();
        QVERIFY(tools->title().contains('&'));
        for (const QAction* action : tools->actions()) {
            if (action->isSeparator())
                continue;
            // The mnemonic is the character after the ampersand. It is lowered before the
            // comparison, since Alt with a letter does not tell "E" from "e", and the set then
            // exposes a key used twice.
            const qsizetype amp = action->text().indexOf('&');
            QVERIFY2(amp >= 0, qPrintable(action->text()));
            const QChar key = action->text().at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(action->text()));
            keys << key;
        }
        kelm::test::CloseMainWindow(guard, form, &about);
    }

    void wheelNeedsFocus()
    {
        Open();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        auto* order = Child<QSpinBox>("OrderSpin");
        Grid()->setFocus();
        // Sends one notch downwards (-120) straight to the spin box, so the position of the real
        // mouse pointer does not matter.
        const auto wheel = [order] {
            QWheelEvent event(QPointF(5, 5), order->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(order, &event);
        };
        wheel();
        // Both the box and the matrix are checked, since either could change without the other.
        QCOMPARE(order->value(), 3);
        QCOMPARE(editor->Matrix().Order(), 3);
        order->setFocus();
        // With the focus on the box the same event lowers 3 to 2. The untouched matrix of a new
        // editor is lowered without a question.
        wheel();
        QCOMPARE(order->value(), 2);
    }

    // Against the 1024 × 700 screen used below, the first size fits, the second is too high and
    // the third is too large both ways.
    void windowsFitASmallScreen_data()
    {
        QTest::addColumn<QSize>("preferred");
        QTest::newRow("editor") << QSize(1000, 600);
        QTest::newRow("analysis window") << QSize(980, 720);
        QTest::newRow("large remembered") << QSize(1600, 1000);
    }
    void windowsFitASmallScreen()
    {
        QFETCH(QSize, preferred);
        const QRect screen(0, 0, 1024, 700);
        // The empty first size stands for nothing remembered, so the preferred one applies. The
        // result must leave 16 pixels of width and 48 of height free, which gives at most 1008 ×
        // 652.
        const QSize size = kelm::OpeningSize(QSize(), preferred, QSize(400, 300), screen);
        QVERIFY(size.width() <= 1024 - 16 && size.height() <= 700 - 48);
        // The same size passed as the remembered one must be limited in the same way, and must win
        // over the preferred 700 × 500.
        QCOMPARE(kelm::OpeningSize(preferred, QSize(700, 500), QSize(400, 300), screen), size);
        // The windows themselves can be made that small.
        Open();
        QVERIFY2(editor->minimumSizeHint().width() <= size.width() &&
                     editor->minimumSizeHint().height() <= 700 - 48,
                 qPrintable(QStringLiteral("%1x%2")
                                .arg(editor->minimumSizeHint().width())
                                .arg(editor->minimumSizeHint().height())));
    }

    void editorRemembersItsSize()
    {
        if (!SettingsKept())
            QSKIP("no writable configuration folder");
        Open();
        // The size has to be stored by the time the second editor opens, so the first is closed in
        // between.
        editor->resize(720, 500);
        editor->close();
        Open();
        // A window cannot open below its minimum size hint, which depends on fonts and style, so
        // the expected size is raised to it where needed.
        QCOMPARE(editor->size(), QSize(720, 500).expandedTo(editor->minimumSizeHint()));
    }

    /// Every new save proposes the kind's last folder, else the documents folder, with a
    /// name from its source, and says when the file is written; Tools offers the source again.
    void savesFollowOneRule()
    {
        if (!SettingsKept())
            QSKIP("no writable configuration folder");
        QVERIFY(dir.isValid());
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(", ")));
        std::unique_ptr<kelm::TForm1> form;
        kelm::test::OpenMainWindow(form);
        // One file of the folder is chosen, yet the names proposed below are built from "Car" and
        // the recent source is the folder itself.
        form->DialogAnswer = [&](QFileDialog&) -> std::optional<QString> {
            return dir.filePath("Car/Цена.cry");
        };
        kelm::test::MenuAction(form.get(), "mmOpenAnalysisShot")->trigger();

        QVERIFY(QDir().mkpath(dir.filePath("exports")));
        // The order matters: the JSON export makes "exports" the last folder for exports, and the
        // CSV row then checks that it is proposed again.
        const struct {
            const char* Item;
            kelm::TSaveKind Kind;
            const char* Name;
        } saves[] = {{"mmExportJson", kelm::TSaveKind::Export, "Car.json"},
                     {"mmExportCsv", kelm::TSaveKind::Export, "Car.csv"},
                     {"mmReport", kelm::TSaveKind::Report, "Car.html"}};
        const QString program = QDir(QCoreApplication::applicationDirPath()).absolutePath();
        for (const auto& save : saves) {
            QString folder, name;
            const QString target = dir.filePath(QStringLiteral("exports/") + save.Name);
            // Records the folder and name the dialog opens with, then answers with a path
            // elsewhere, so that the proposal and the file written are checked apart.
            form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
                folder = dialog.directory().absolutePath();
                name = QFileInfo(dialog.selectedFiles().value(0)).fileName();
                return target;
            };
            // Read before the trigger, because a completed save changes the folder remembered for
            // its kind.
            const QString proposed = QDir(kelm::ProposedFolder(save.Kind)).absolutePath();
            kelm::test::MenuAction(form.get(), save.Item)->trigger();
            QCOMPARE(name, QString::fromUtf8(save.Name));
            // The kind's last folder, else the documents; never the program's folder.
            QCOMPARE(folder, proposed);
            QVERIFY(!folder.startsWith(program));
            // The conversion to std::string makes this a comparison of the text; two const char
            // pointers would be compared by address.
            if (save.Item == std::string("mmExportCsv"))
                QCOMPARE(folder, QDir(dir.filePath("exports")).absolutePath());
            QVERIFY(QFile::exists(target));
            QVERIFY(form->property("statusMessage").toString().contains(save.Name));
        }
        QVERIFY(
            kelm::test::ReadAll(dir.filePath("exports/Car.html")).startsWith("<!DOCTYPE html>"));

        // The hierarchy is among the recent sources.
        QVERIFY(kelm::RecentSources().value(0).endsWith("/Car/"));
        // This window is local to the test, so it is closed here and not by cleanup, which deals
        // with the editor alone.
        kelm::test::CloseMainWindow(guard, form);
        // A new matrix is proposed where matrices were saved last.
        Open();
        editor->SetMatrix(kelm::TJudgementMatrix(3), QString());
        const QString matrix = dir.filePath("exports/m.cry");
        // The matrix goes to "exports" as well, and the folder proposed for matrices must then
        // follow.
        editor->DialogAnswer = [&](QFileDialog&) -> std::optional<QString> { return matrix; };
        QVERIFY(editor->Save());
        QCOMPARE(kelm::ProposedFolder(kelm::TSaveKind::Matrix),
                 QDir(dir.filePath("exports")).absolutePath());
    }

    /// The save refused over a character of the goal: the advice can be followed.
    void letterAdviceThatCanBeFollowed()
    {
        Open();
        // ø has no Windows-1251 byte, and neither has Ø: no letter to offer.
        editor->SetMatrix(
            kelm::TJudgementMatrix({{1, 2}, {0.5, 1}}, 2, QStringLiteral("Выбор ø"), {"A", "B"}),
            QString());
        const QString path = dir.filePath("refused.cry");
        editor->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
        QString message;
        // The handler keeps the text of the refusal and closes the box, which lets Save return.
        guard.Expect([&](QWidget* widget) {
            message = qobject_cast<QMessageBox*>(widget)->text();
            widget->close();
        });
        QVERIFY(!editor->Save());
        guard.Verify();
        // Advice to use a capital letter would be useless here, as the capital has no code in the
        // page either. The message has to name the code page instead.
        QVERIFY2(!message.contains(QStringLiteral("заглавной")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("хранит только символы кодовой страницы "
                                                 "Windows-1251")),
                 qPrintable(message));
        // A refused save must leave nothing at the chosen path, not even an empty file.
        QVERIFY(!QFile::exists(path));
    }
};

KELM_UI_TEST_MAIN(TestDailyUse)
#include "tst_dailyuse.moc"
