// SPDX-License-Identifier: MIT
// kelm-cli's standard output when it cannot be written: a full device, a closed descriptor,
// a file-size limit, a reader that has gone. Every such run must fail, never report success.
#include "TestFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace kelm;

namespace
{

// The values travel through the data table as int and are cast back in failedWrites. Full and
// SizeLimit put a file behind stdout; the other three replace descriptor 1 in the child itself.
// The two pipe cases differ only in how SIGPIPE is handled.
enum class Stdout { Full, Closed, SizeLimit, GonePipeIgnored, GonePipe };

/// Runs kelm-cli with stdout set up as named; the exit status is -1 when a signal ended it.
test::CliResult RunWithStdout(const QStringList& arguments, Stdout kind, const QString& scratch)
{
    QProcess process;
    // QProcess can open these two targets itself, so they are set before start(). scratch is used
    // for SizeLimit alone, and other callers may pass an empty string.
    if (kind == Stdout::Full)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    if (kind == Stdout::SizeLimit)
        process.setStandardOutputFile(scratch);
    // The modifier runs in the child between fork and exec, after QProcess has set up the standard
    // descriptors. What it does to descriptor 1 therefore overrides QProcess's own pipe, and the
    // test process keeps its limits and signal handling.
    process.setChildProcessModifier([kind] {
        switch (kind) {
        case Stdout::Closed:
            ::close(1);
            break;
        case Stdout::SizeLimit: {
            // By default SIGXFSZ kills a process that writes past its limit. Ignored, it lets the
            // write fail with EFBIG, which kelm-cli can then report. An ignored signal stays
            // ignored across exec, as does the limit set below.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit are both 65536 bytes. The limit counts for regular files, so it
            // cuts the scratch file but not the stderr pipe.
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            break;
        }
        case Stdout::GonePipeIgnored:
        case Stdout::GonePipe: {
            // With SIG_DFL the first write to the broken pipe ends kelm-cli by signal; with
            // SIG_IGN the write returns EPIPE and the program goes on to choose its own exit
            // status. SIG_DFL is set explicitly because an ignored SIGPIPE would be inherited
            // through exec.
            std::signal(SIGPIPE, kind == Stdout::GonePipe ? SIG_DFL : SIG_IGN);
            int ends[2];
            // The read end is closed before exec, so the pipe has no reader from the first byte
            // and the outcome does not depend on timing.
            if (::pipe(ends) == 0) {
                ::close(ends[0]);
                ::dup2(ends[1], 1);
            }
            break;
        }
        case Stdout::Full:
            break;
        }
    });
    process.start(QStringLiteral(KELM_CLI_PATH), arguments);
    test::CliResult result;
    // A run that does not start, or is not done within 60 seconds, returns the result as CliResult
    // initialises it, with no exit code or stderr filled in.
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return result;
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Out is left unset: in these runs stdout does not lead back to the test.
    result.Err = process.readAllStandardError();
    return result;
}

} // namespace

class CliStreamsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString supplier_;
    QString large_;
    QString zero_;

private slots:
    // Qt Test runs this before any _data function, so the paths stored here are ready when
    // failedWrites_data builds its rows.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        supplier_ = test::WriteMatrixFile(
            dir_.filePath(QStringLiteral("supplier.cry")),
            test::Lines({"3", "    1    3  0.5", "    0    1  0.9", "    0    0    1", "Цель",
                         "Цена", "Качество", "Сроки"}));
        // The upper cell is 0, which has no reciprocal. The command fails by itself, and its
        // message then shares stderr with the one about stdout.
        zero_ = test::WriteMatrixFile(dir_.filePath(QStringLiteral("zero.cry")),
                                      test::Lines({"2", "    1    0", "    0    1", "Цель"}));
        // A Detailed report of about 300 KB: a file-size limit of 64 KB cuts it.
        QStringList lines{QStringLiteral("100")};
        // Row i holds i zeros and then 100 - i ones, each five characters wide: row 0 is all ones,
        // row 99 has a single 1 at its end.
        for (int i = 0; i < 100; ++i) {
            QString row;
            for (int j = 0; j < 100; ++j)
                row += j < i ? QStringLiteral("    0") : QStringLiteral("    1");
            lines << row;
        }
        large_ = test::WriteMatrixFile(dir_.filePath(QStringLiteral("large.cry")),
                                       test::Lines(lines << QStringLiteral("Цель")));
    }

    void failedWrites_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // the last line of stderr; empty: stderr empty
        const QString full = QStringLiteral("kelm-cli: cannot write standard output: No space "
                                            "left on device");
        QTest::newRow("matrix into /dev/full")
            << QStringList{"matrix", supplier_} << int(Stdout::Full) << 1 << full;
        QTest::newRow("decode into /dev/full")
            << QStringList{"decode", supplier_} << int(Stdout::Full) << 1 << full;
        QTest::newRow("help into /dev/full")
            << QStringList{"--help"} << int(Stdout::Full) << 1 << full;
        QTest::newRow("version into /dev/full")
            << QStringList{"--version"} << int(Stdout::Full) << 1 << full;
        QTest::newRow("matrix with stdout closed")
            << QStringList{"matrix", supplier_} << int(Stdout::Closed) << 1
            << "kelm-cli: cannot write standard output: Bad file descriptor";
        QTest::newRow("report cut at 64 KB")
            << QStringList{"matrix", "--detailed", large_} << int(Stdout::SizeLimit) << 1
            << "kelm-cli: cannot write standard output: File too large";
        QTest::newRow("a failing command's lines into /dev/full")
            << QStringList{"matrix", zero_} << int(Stdout::Full) << 1 << full;
        // Here a reader that has gone is expected to show in the exit status alone, with nothing
        // on stderr.
        QTest::newRow("pipe gone, SIGPIPE ignored")
            << QStringList{"matrix", "--detailed", large_} << int(Stdout::GonePipeIgnored) << 1
            << QString();
        // The expected -1 is RunWithStdout's mark for death by a signal, here SIGPIPE.
        QTest::newRow("pipe gone") << QStringList{"matrix", "--detailed", large_}
                                   << int(Stdout::GonePipe) << -1 << QString();
    }
    void failedWrites()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const test::CliResult result =
            RunWithStdout(arguments, Stdout(kind), dir_.filePath(QStringLiteral("cut.txt")));
        QCOMPARE(result.ExitCode, exitCode);
        if (message.isEmpty()) {
            QCOMPARE(result.Err, QByteArray());
        } else {
            QVERIFY(result.Err.endsWith('\n'));
            // The final newline goes first, so that lastIndexOf finds the one before the last
            // line. With "a\nb\n" this leaves "a\nb" and compares "b"; with a single line
            // lastIndexOf gives -1, and mid(0) takes the whole text.
            const QByteArray err = result.Err.chopped(1);
            QCOMPARE(QString::fromUtf8(err.mid(err.lastIndexOf('\n') + 1)), message);
            // A command that fails as well still tells its own message.
            if (arguments.contains(zero_))
                QVERIFY(result.Err.contains("Floating point division by zero.\n"));
        }
    }

    void outputWrittenBeforeStdout()
    {
        // As with "| head -c 10": the reader goes before the report is written.
        const QString saved = dir_.filePath(QStringLiteral("before.rtf"));
        const test::CliResult result = RunWithStdout(
            {QStringLiteral("matrix"), QStringLiteral("--output=") + saved, supplier_},
            Stdout::GonePipe, QString());
        // Both checks are needed: -1 shows that the run did die on its write to stdout, and the
        // file's size shows that the saved report had been written by then.
        QCOMPARE(result.ExitCode, -1);
        QVERIFY(QFileInfo(saved).size() > 0);
    }
};

QTEST_GUILESS_MAIN(CliStreamsTest)
#include "tst_clistreams.moc"
