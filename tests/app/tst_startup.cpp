// SPDX-License-Identifier: MIT
// Start-up before and around the window: without a display, and Qt's own texts in the
// user's language.
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"
#include "kelm/app/Startup.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTranslator>

#include <memory>

// Checks start-up around the main window: the refusal to run without a display, and Qt's own texts
// in the user's language. The refusal is tested twice, once by running the real program in a child
// process and once by calling MissingDisplayMessage() with prepared variables and arguments. The
// translation test installs Qt's Russian texts in this process and reads them back from a form's
// widgets. Changes to the environment or the application are undone within the test that makes
// them.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void withoutDisplayExitsWithMessage()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child's copy of the environment loses these variables; the test itself still
        // needs its display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KELM_AHP_PATH), QStringList());
        // A program that opened its window after all would not end by itself, and the wait would
        // fail after ten seconds.
        QVERIFY(process.waitForFinished(10000));
        // When Qt finds no platform it aborts, which counts as a crash. A normal exit with code 1
        // shows that the program stopped before that.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString message = QString::fromUtf8(process.readAllStandardError()).trimmed();
        QVERIFY2(!message.contains(u'\n'), qPrintable(message));
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            QVERIFY2(message.contains(QLatin1String(name)), qPrintable(message));
    }

    void displayNamedSomehow_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("DISPLAY") << "DISPLAY" << QStringList();
        QTest::newRow("WAYLAND_DISPLAY") << "WAYLAND_DISPLAY" << QStringList();
        QTest::newRow("QT_QPA_PLATFORM") << "QT_QPA_PLATFORM" << QStringList();
        QTest::newRow("-platform argument") << "" << QStringList{"kelm-ahp", "-platform", "xcb"};
        QTest::newRow("nothing") << "" << QStringList{"kelm-ahp"};
    }

    // Clears all three variables, sets at most one, and asks whether a display is missing.
    void displayNamedSomehow()
    {
        QFETCH(QString, variable);
        QFETCH(QStringList, arguments);
        const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        QList<QByteArray> saved;
        for (const char* name : names) {
            saved << qgetenv(name);
            qunsetenv(name);
        }
        // All three get the same value, so what is tested is that a variable is set, not what it
        // names.
        if (!variable.isEmpty())
            qputenv(variable.toLatin1(), ":1");
        // Owns the characters that argv points to, so it has to live until the call is over.
        QList<QByteArray> bytes;
        for (const QString& argument : arguments)
            bytes << argument.toUtf8();
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        const bool missing = kelm::MissingDisplayMessage(int(argv.size()), argv.data()).has_value();
        for (int k = 0; k < 3; ++k) {
            // qgetenv() returns a null array for an unset variable and an empty one for a variable
            // set to nothing, so each goes back as it was.
            if (saved[k].isNull())
                qunsetenv(names[k]);
            else
                qputenv(names[k], saved[k]);
        }
        // A row with no variable and just the program name is missing a display; "-platform xcb"
        // makes three arguments and is not.
        QCOMPARE(missing, variable.isEmpty() && arguments.size() < 2);
    }

    void qtTextsInTheUsersLanguage()
    {
        QTranslator* translator = kelm::InstallQtTranslations(QLocale(QStringLiteral("ru_RU")));
        QVERIFY2(translator, "Qt's Russian translations are not installed");
        // Declared before the form, so the form is destroyed first, while the translator is still
        // installed.
        const auto removeTranslator = qScopeGuard([&] {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        });
        // Created after the translator, because widgets fetch their texts when they are built.
        kelm::TForm1 form;
        // The pane's context menu.
        auto* pane = form.findChild<QPlainTextEdit*>(QStringLiteral("meResults"));
        std::unique_ptr<QMenu> menu(pane->createStandardContextMenu());
        QStringList texts;
        // A menu text may carry its shortcut behind a tab, as in "&Копировать\tCtrl+C"; the part
        // before the tab is kept.
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("&Копировать")), qPrintable(texts.join(u'|')));
        // The open dialog's labels.
        auto* dialog = form.findChild<QFileDialog*>(QStringLiteral("OpenDialog"));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Типы файлов:"));

        // A locale Qt has no texts for installs nothing.
        QCOMPARE(kelm::InstallQtTranslations(QLocale(QLocale::C)), nullptr);
    }
};

KELM_UI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
