// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

using kelm::TForm1;

// Drives the save command of a TForm1 and checks what reaches the disk, what the dialog proposes
// and what the user is told when saving fails. Each test gets a new form and a new temporary
// folder from init(). A test fills the pane, sets form->DialogAnswer (mostly through AnswerWith())
// or queues handlers on guard for real modal windows, and then calls Save(). The callbacks run
// inside Save() and leave their findings in proposed, errorText or locals, which are compared
// afterwards. Answers and handlers must therefore be in place before Save() is called.
class TestSave : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    std::unique_ptr<QTemporaryDir> folder;

    QPlainTextEdit* Pane() const { return form->findChild<QPlainTextEdit*>("meResults"); }
    void Save() { form->findChild<QAction*>("mmSave")->trigger(); }
    /// Answers the save dialog with path, remembering what it proposed.
    void AnswerWith(const QString& path)
    {
        // The lambda stays in the form after this call returns, so path is captured by value. It
        // keeps answering later saves of the same test until it is replaced.
        form->DialogAnswer = [this, path](QFileDialog& dialog) -> std::optional<QString> {
            proposed = dialog.selectedFiles().value(0);
            // A null string stands for cancelling the dialog. An empty but non-null string would
            // be passed on as a file name.
            if (path.isNull())
                return std::nullopt;
            return path;
        };
    }
    /// Expects the error box and keeps its text.
    void ExpectErrorBox()
    {
        // Has to be called before Save(), because the box is modal and the handler runs while
        // Save() is still on the stack. A widget of another kind is closed as well, so the test
        // goes on with errorText empty and fails at the comparison instead of hanging.
        guard.Expect([this](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                errorText = box->windowTitle() + QStringLiteral(": ") + box->text();
            widget->close();
        });
    }
    // Gives a marker for a file that cannot be opened, so that a file never written differs from
    // one written empty. The "empty pane" row depends on this: it expects a file of zero bytes.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll();
    }

    QString proposed;
    QString errorText;

private slots:
    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // QAction::trigger() does nothing on a disabled action, so saving is enabled before a test
        // calls Save().
        form->EnableSave();
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        proposed.clear();
        errorText.clear();
    }

    void cleanup()
    {
        // Checks the guard while the form still exists, then drops the form before the folder its
        // files were saved to.
        guard.Verify();
        form.reset();
        folder.reset();
    }

    // The column "how" selects the way text gets into the pane: "append" passes each element to
    // AppendLine(), "set" replaces the whole text, and "type" sends key events. The same content
    // must give the same bytes on all three ways: A, an empty line and B become 41 0D 0A, 0D 0A,
    // 42 0D 0A.
    void writesPaneBytes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray aEmptyB = QByteArray::fromHex("410D0A0D0A420D0A");
        QTest::newRow("A, empty line, B appended")
            << "append" << QStringList{"A", "", "B"} << aEmptyB;
        QTest::newRow("A, empty line, B as pane text") << "set" << QStringList{"A\n\nB"} << aEmptyB;
        QTest::newRow("A, empty line, B typed") << "type" << QStringList{"A\n\nB"} << aEmptyB;
        QTest::newRow("empty pane") << "set" << QStringList{} << QByteArray();
        QTest::newRow("one empty line appended")
            << "append" << QStringList{""} << QByteArray("\r\n");
        QTest::newRow("Cyrillic in Windows-1251") << "append" << QStringList{"Итог: О.1"}
                                                  << QByteArray::fromHex("C8F2EEE33A20CE2E310D0A");
        QTest::newRow("line typed within a paragraph")
            << "set" << QStringList{QStringLiteral("A\u2028B")} << QByteArray("A\r\nB\r\n");
        // A line break at the end of set or typed text adds no empty line to the file: "A\n" gives
        // one line. An empty line that was appended does count, so the last row, A followed by "",
        // ends in two line breaks.
        QTest::newRow("trailing line break set")
            << "set" << QStringList{"A\n"} << QByteArray("A\r\n");
        QTest::newRow("A, empty line, B, line break typed")
            << "type" << QStringList{"A\n\nB\n"} << aEmptyB;
        QTest::newRow("empty line appended last")
            << "append" << QStringList{"A", ""} << QByteArray("A\r\n\r\n");
    }

    void writesPaneBytes()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, text);
        QFETCH(QByteArray, bytes);
        // No event loop runs between these appends and Save(), so lines still waiting to be
        // inserted into the pane must reach the file too.
        if (how == "append") {
            for (const QString& line : text)
                form->AppendLine(line);
        } else if (how == "set") {
            Pane()->setPlainText(text.join(u'\n'));
        } else {
            // Splitting again turns the breaks inside an element into Return keys. "A\n\nB\n"
            // becomes "A", "", "B", "" and is typed with three Returns, the last one leaving an
            // empty final paragraph.
            const QStringList typed = text.join(u'\n').split(u'\n');
            for (qsizetype i = 0; i < typed.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(Pane(), Qt::Key_Return);
                QTest::keyClicks(Pane(), typed[i]);
            }
            // Makes sure the keys arrived as meant, so that a wrong byte below points to saving
            // and not to typing.
            QCOMPARE(Pane()->toPlainText(), text.join(u'\n'));
        }
        const QString path = folder->filePath("out.rtf");
        AnswerWith(path);
        Save();
        QCOMPARE(Contents(path), bytes);
    }

    void proposedName_data()
    {
        QTest::addColumn<QString>("resultName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("empty ResultName: name begins with a blank") << ""
                                                                    << " AHP.rtf";
        QTest::newRow("after a matrix") << "sample"
                                        << "sample AHP.rtf";
        QTest::newRow("after a hierarchy") << "Hierarchy"
                                           << "Hierarchy AHP.rtf";
    }

    void proposedName()
    {
        QFETCH(QString, resultName);
        QFETCH(QString, fileName);
        form->State().ResultName = resultName;
        // A base folder from elsewhere must not influence the proposal. Save() is expected to set
        // it back to the program folder, which is compared below.
        form->State().BaseFolder = QStringLiteral("/elsewhere/");
        QString title, filter;
        bool confirmsOverwrite = false;
        // Starts with a value the dialog cannot be expected to give, so the comparison with an
        // empty suffix also proves that the callback ran.
        QString suffix = QStringLiteral("unset");
        // The callback holds references to locals of this test, so the form must not save again
        // once the test has returned.
        form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
            proposed = dialog.selectedFiles().value(0);
            title = dialog.windowTitle();
            filter = dialog.nameFilters().join(u'|');
            // Qt asks about replacing a file only in a dialog that accepts for saving and has not
            // switched the question off, so both are needed.
            confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite) &&
                                dialog.acceptMode() == QFileDialog::AcceptSave;
            suffix = dialog.defaultSuffix();
            return std::nullopt;
        };
        Pane()->setPlainText("kept");
        Save();
        const QString programFolder = QCoreApplication::applicationDirPath();
        QCOMPARE(form->State().BaseFolder, form->ProgramFolder());
        QCOMPARE(proposed, programFolder + QStringLiteral("/Results/") + fileName);
        QCOMPARE(title, QStringLiteral("Запись результатов анализа в rtf.файл"));
        QCOMPARE(filter, QStringLiteral("RTF-файлы (*.rtf)"));
        QVERIFY(confirmsOverwrite);
        QCOMPARE(suffix, QString());
        // The proposal depends on this folder existing beside the test program. Without it the
        // documents folder would be proposed, as the "missing" row of proposedFolder() shows.
        QVERIFY(QFileInfo(programFolder + QStringLiteral("/Results")).isDir());
        QCOMPARE(Pane()->toPlainText(), QStringLiteral("kept"));
    }

    void proposedFolder_data()
    {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("proposesResults");
        QTest::newRow("writable Results folder") << "folder" << true;
        QTest::newRow("no Results folder: documents") << "missing" << false;
        QTest::newRow("a file named Results: documents") << "file" << false;
        QTest::newRow("read-only Results folder: documents") << "read-only" << false;
        QTest::newRow("no Results nor documents folder: home") << "no documents" << false;
    }

    // Lays out a program folder and a home folder inside the temporary folder, then compares the
    // proposed path with the first usable place: Results, then documents, then home. The dialog is
    // cancelled, so nothing is saved.
    void proposedFolder()
    {
        QFETCH(QString, results);
        QFETCH(bool, proposesResults);
        // A program folder of the test's own, laid out as the row says.
        struct Form : TForm1 {
            QString Folder;
            QString ProgramFolder() const override { return Folder; }
        } placed;
        placed.Folder = QDir::toNativeSeparators(folder->path()) + QDir::separator();
        // The documents folder is the one in the test's own home folder.
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QString home = folder->filePath("home");
        qputenv("HOME", QFile::encodeName(home));
        // On Linux, Qt looks up the documents folder in user-dirs.dirs under this directory.
        // Nothing creates that file here, so the lookup falls back to Documents below the HOME set
        // above, whatever the user's own configuration says.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
        // Runs on each way out, including a failed QVERIFY and the QSKIP below. Otherwise later
        // tests would inherit a home folder that cleanup() deletes.
        const auto restoreHome = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            if (savedConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", savedConfig);
        });
        const QString documents = home + "/Documents";
        // The "no documents" row creates the bare home folder; the others get Documents inside it.
        QVERIFY(QDir().mkpath(results == "no documents" ? home : documents));
        const QString resultsPath = folder->filePath("Results");
        if (results == "folder" || results == "read-only")
            QVERIFY(QDir().mkpath(resultsPath));
        if (results == "file")
            QVERIFY(QFile(resultsPath).open(QIODevice::WriteOnly));
        if (results == "read-only") {
            // Permission bits do not stop root from writing, so the row could not show a read-only
            // folder.
            if (geteuid() == 0)
                QSKIP("root may write to every folder");
            QVERIFY(
                QFile::setPermissions(resultsPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        placed.State().ResultName = QStringLiteral("sample");
        placed.DialogAnswer = [this](QFileDialog& dialog) -> std::optional<QString> {
            proposed = dialog.selectedFiles().value(0);
            return std::nullopt;
        };
        placed.mmSaveClick();
        // Write permission comes back before the comparison, because a failing QCOMPARE returns at
        // once and would leave the folder read-only for cleanup().
        if (results == "read-only")
            QFile::setPermissions(resultsPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        const QString expected = proposesResults             ? resultsPath
                                 : results == "no documents" ? home
                                                             : documents;
        QCOMPARE(proposed, expected + "/sample AHP.rtf");
    }

    // DialogAnswer is left unset here, so Save() opens a real file dialog and typeName operates it
    // through its widgets.
    void realDialogTakesNameWithoutExtension()
    {
        form->AppendLine("A");
        const QString plain = folder->filePath("plain");
        QString shownTitle, shownName;
        const auto typeName = [&](QWidget* widget) {
            QFileDialog* dialog = kelm::test::FileDialogOrClose(widget);
            if (!dialog)
                return;
            shownTitle = dialog->windowTitle();
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            // The edit may show a bare name or a full path. Resolving it against the dialog's
            // directory gives the same absolute path in both cases.
            shownName = QDir::cleanPath(dialog->directory().absoluteFilePath(edit->text()));
            // The proposed name is read before this change of directory; the name entered
            // afterwards resolves inside the temporary folder.
            dialog->setDirectory(folder->path());
            // The name goes in as one edit, as a paste would: typed key by key, the dialog's
            // completion would select whatever each prefix matches in a folder still loading.
            edit->setFocus();
            edit->setText("plain");
            QTest::keyClick(edit, Qt::Key_Return);
        };
        guard.Expect(typeName);
        Save();
        QCOMPARE(shownTitle, QStringLiteral("Запись результатов анализа в rtf.файл"));
        QCOMPARE(shownName, QCoreApplication::applicationDirPath() + "/Results/ AHP.rtf");
        QCOMPARE(Contents(plain), QByteArray("A\r\n"));
        QVERIFY(!QFileInfo::exists(plain + ".rtf"));

        // Saving again under the same name asks before replacing the file.
        form->AppendLine("B");
        QString question;
        // Two windows are expected in this order: the file dialog, then the question that its
        // Return key brings up.
        guard.Expect(typeName);
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box) {
                widget->close();
                return;
            }
            question = box->text();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        Save();
        QVERIFY(question.contains(QStringLiteral("plain")));
        // The file holds the whole pane again, not the old contents with the new lines added
        // behind.
        QCOMPARE(Contents(plain), QByteArray("A\r\nB\r\n"));
    }

    void cancelledDialogWritesNothing()
    {
        form->AppendLine("A");
        AnswerWith(QString());
        Save();
        QVERIFY(QDir(folder->path()).isEmpty());
    }

    void missingFolderIsAnError()
    {
        form->AppendLine("A");
        const QString path = folder->filePath("missing/out.rtf");
        AnswerWith(path);
        ExpectErrorBox();
        Save();
        QCOMPARE(errorText, QStringLiteral("KELM.matrix: Cannot create file ") + path + ".");
        // Saving reports the missing folder and does not create it.
        QVERIFY(!QFileInfo::exists(folder->filePath("missing")));
        QCOMPARE(form->PaneLines(), QStringList{"A"});
        // An override cursor must not outlive a failed save, or the whole application would keep
        // showing it.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void characterOutsideWindows1251StopsSave_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("new file") << "new.rtf";
        QTest::newRow("existing file") << "old.rtf";
    }

    void characterOutsideWindows1251StopsSave()
    {
        // A character typed into the pane that Windows-1251 cannot hold was saved as "?".
        QFETCH(QString, target);
        form->AppendLine("Итог");
        QCoreApplication::processEvents(); // the pane inserts appended lines from the event loop
        QCOMPARE(Pane()->toPlainText(), QStringLiteral("Итог"));
        Pane()->moveCursor(QTextCursor::End);
        QTest::keyClick(Pane(), Qt::Key_Return);
        // Typed as one key event carrying the text, as a keyboard layout or an input method
        // delivers it.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QStringLiteral("готово \u2713 и \U0001F600"));
        QApplication::sendEvent(Pane(), &typed);
        const QString path = folder->filePath(target);
        if (target == "old.rtf")
            kelm::test::WriteBytes(path, "old contents");
        AnswerWith(path);
        ExpectErrorBox();
        Save();
        // Line and column count from 1. "готово" takes columns 1 to 6 and the blank column 7, so
        // the check mark is in column 8. The emoji after it cannot be encoded either, but the
        // first such character is the one reported.
        QCOMPARE(errorText, QStringLiteral("KELM.matrix: Символ \"\u2713\" (U+2713) в строке 2, "
                                           "столбце 8 нельзя сохранить в кодировке Windows-1251."));
        QCOMPARE(Contents(path),
                 target == "old.rtf" ? QByteArray("old contents") : QByteArray("<missing>"));
        // Hidden files are counted too, so a temporary file left behind by the stopped save would
        // show.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(),
                 target == "old.rtf" ? 1 : 0);
        QCOMPARE(form->PaneLines(),
                 (QStringList{"Итог", QStringLiteral("готово \u2713 и \U0001F600")}));
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // Without the character the same pane saves.
        Pane()->setPlainText("Итог\nготово");
        // The answer set by AnswerWith() still holds, so this writes to the same path and, in the
        // second row, replaces the old contents.
        Save();
        QCOMPARE(Contents(path), QByteArray::fromHex("C8F2EEE30D0AE3EEF2EEE2EE0D0A"));
    }

    void failedWriteKeepsExistingFile()
    {
        // The disk fills up while the new contents are written (a file-size limit lets the
        // first block through); the file of that name must stay as it was.
        const QString path = folder->filePath(QString(250, u'r'));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        // 26 characters and a line break of two bytes make 28 bytes a line, 14000 in all, well
        // beyond the limit of 4096 set below.
        for (int k = 0; k < 500; ++k)
            form->AppendLine("new contents, line by line");
        AnswerWith(path);
        ExpectErrorBox();
        // Exceeding the file-size limit raises SIGXFSZ, which by default ends the process. With
        // the signal ignored, the write fails with an error that the program can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may
        // raise the soft one again.
        limited.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        Save();
        // The limit covers all files the process writes, so it is lifted right after Save() and
        // before a comparison can return early.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(errorText, QStringLiteral("KELM.matrix: Cannot create file ") + path + ".");
        QCOMPARE(Contents(path), QByteArray("old contents"));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

KELM_UI_TEST_MAIN(TestSave)
#include "tst_save.moc"
