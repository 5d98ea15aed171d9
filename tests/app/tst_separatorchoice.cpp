// SPDX-License-Identifier: MIT
// Tools > "Разделитель дробной части": a file written under another locale is told with the
// separator its fields use, reads once that separator is chosen, and the choice is kept.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"
#include "kelm/app/WindowHabits.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kelm::TForm1;

class TestSeparatorChoice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;
    QString boxText;
    QString boxHint;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }

    /// Runs Matrix > Summary on path; the error box's text and informative text, if one
    /// shows, are kept.
    void RunMatrix(const QString& path, bool expectError)
    {
        boxText.clear();
        boxHint.clear();
        if (expectError) {
            guard.Expect([this](QWidget* widget) {
                if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                    boxText = box->text();
                    boxHint = box->informativeText();
                }
                widget->close();
            });
        }
        form->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
        Action("mmSummary")->trigger();
        guard.Verify();
    }

    QString Written(const QString& separator)
    {
        const QString json = dir.filePath(QStringLiteral("half.json"));
        kelm::test::WriteBytes(
            json, R"({"goal": "G", "names": ["A", "B"], "matrix": [[1, 0.5], [2, 1]]})");
        const QString file =
            dir.filePath(QStringLiteral("half%1.cry").arg(separator == "," ? 1 : 2));
        const kelm::test::CliResult written =
            kelm::test::RunCli({"write", "--decimal-separator=" + separator, json, file});
        if (written.ExitCode != 0)
            qWarning("kelm-cli write: %s", written.Err.constData());
        return file;
    }

private slots:
    void initTestCase()
    {
        // Settings of its own, which no other test running beside it rewrites.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        kelm::ProgramSettings()->remove(QStringLiteral("DecimalSeparator"));
    }

    void init() { kelm::test::OpenMainWindow(form); }
    void cleanup() { kelm::test::CloseMainWindow(guard, form); }

    void fileOfAnotherLocale_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("reading"); // the item chosen before the command
        QTest::addColumn<QByteArray>("mending"); // the item the hint leads to
        // The tests run under C.UTF-8: the system's separator is the point.
        QTest::newRow("comma file, the system's point")
            << "," << QByteArray("mmSeparatorSystem") << QByteArray("mmSeparatorComma");
        QTest::newRow("point file, comma chosen")
            << "." << QByteArray("mmSeparatorComma") << QByteArray("mmSeparatorPoint");
    }
    void fileOfAnotherLocale()
    {
        QFETCH(QString, written);
        QFETCH(QByteArray, reading);
        QFETCH(QByteArray, mending);
        const QString file = Written(written);
        Action(reading.constData())->trigger();
        RunMatrix(file, true);
        QCOMPARE(boxText, "'  0" + written + "2' is not a valid floating point value.");
        QVERIFY2(boxHint.contains(QStringLiteral("«%1»").arg(written)), qPrintable(boxHint));
        QVERIFY(boxHint.contains(QStringLiteral("Разделитель дробной части")));

        Action(mending.constData())->trigger();
        QCOMPARE(form->DecimalSeparator(), written.front());
        RunMatrix(file, false);
        QVERIFY(!form->PaneLines().isEmpty());
        // The report's figures take the chosen separator too, as --decimal-separator.
        const kelm::test::CliResult cli =
            kelm::test::RunCli({"matrix", "--decimal-separator=" + written, file});
        QCOMPARE(form->PaneLines().join('\n') + '\n', QString::fromUtf8(cli.Out));
    }

    void choiceIsRemembered()
    {
        Action("mmSeparatorComma")->trigger();
        kelm::test::CloseMainWindow(guard, form);
        kelm::test::OpenMainWindow(form);
        QVERIFY(Action("mmSeparatorComma")->isChecked());
        QCOMPARE(form->DecimalSeparator(), QLatin1Char(','));
        Action("mmSeparatorSystem")->trigger();
        QCOMPARE(form->DecimalSeparator(), QLatin1Char('.'));
    }
};

KELM_UI_TEST_MAIN(TestSeparatorChoice)
#include "tst_separatorchoice.moc"
