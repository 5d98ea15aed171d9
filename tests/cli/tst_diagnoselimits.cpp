// SPDX-License-Identifier: MIT
// kelm-cli diagnose under a process limit (no thread to be had) and on a terminal (a
// progress line while a long run goes on).
#include "Bounded.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pty.h>
#include <random>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelm;
using namespace kelm::test;

namespace
{

/// The plain text of a random order-n matrix on Saaty's scale (an upper cell k/10 is 1/k).
QString RandomMatrixText(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(1, 9), inverse(0, 1);
    QStringList lines{QString::number(n)};
    for (int i = 0; i < n; ++i) {
        QString line;
        for (int j = 0; j < n; ++j) {
            const int k = step(random);
            const QString cell = j < i                      ? QStringLiteral("0")
                                 : j == i                   ? QStringLiteral("1")
                                 : k > 1 && inverse(random) ? QStringLiteral("0.%1").arg(k)
                                                            : QString::number(k);
            line += cell.rightJustified(5);
        }
        lines << line;
    }
    lines << QStringLiteral("Цель");
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("Объект %1").arg(i + 1);
    return Lines(lines);
}

/// kelm-cli run where no further thread can be made: as an unprivileged user (the limit does
/// not bind the superuser) with a process limit of 0.
CliResult RunWithoutThreads(const QStringList& arguments)
{
    QProcess process;
    process.setChildProcessModifier([] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_NPROC, &none);
    });
    if (kelm::test::Sanitized) {
        // The leak checker runs on a thread of its own, which the limit leaves it no room for.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           options + (options.isEmpty() ? "" : ":") + "detect_leaks=0");
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(KELM_CLI_PATH), arguments);
    CliResult result;
    if (!process.waitForStarted())
        return result;
    process.waitForFinished(120000);
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

} // namespace

class DiagnoseLimitsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Readable by the unprivileged user that the limited runs take as their identity.
        QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther);
        QVERIFY(EncodeSamples(Path("samples")).isEmpty());
        WriteMatrixFile(Path("order 20.cry"), RandomMatrixText(20, 20));
        WriteMatrixFile(Path("order 180.cry"), RandomMatrixText(180, 180));
        for (const QString& folder : {Path("samples"), Path("samples/Car")})
            QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    }

    void withoutThreads_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("order 20") << QStringList{"diagnose", Path("order 20.cry")};
        QTest::newRow("order 20, all values, JSON")
            << QStringList{"diagnose", "--all-values", "--format=json", Path("order 20.cry")};
        QTest::newRow("the Car hierarchy")
            << QStringList{"diagnose", "--decimal-separator=.", Path("samples/Car")};
    }

    void withoutThreads()
    {
        // Where the system gives no thread, the run is done on the main one, to the same bytes.
        QFETCH(QStringList, arguments);
        const CliResult unlimited = RunCli(arguments);
        QCOMPARE(unlimited.ExitCode, 0);
        const CliResult limited = RunWithoutThreads(arguments);
        QVERIFY2(limited.ExitCode == 0, limited.Err.constData());
        QVERIFY(limited.Out == unlimited.Out);
        QCOMPARE(limited.Err, QByteArray());
    }

    void progressOnTerminal()
    {
        // Beyond a second the terminal shows how far the run has got; the line is cleared
        // before the report. Redirected, stderr stays empty (every other test).
        const QByteArray seen = RunOnTerminal({"diagnose", Path("order 180.cry")}, true);
        const qsizetype line = seen.indexOf("\rДиагностика: ");
        QVERIFY2(line >= 0, seen.left(200).constData());
        const qsizetype cleared = seen.indexOf("\r\x1b[K");
        QVERIFY(cleared > line);
        QVERIFY(seen.indexOf("Диагностика согласованности - ") > cleared);
        QVERIFY(seen.mid(line, cleared - line).contains(" из "));
    }
};

QTEST_GUILESS_MAIN(DiagnoseLimitsTest)
#include "tst_diagnoselimits.moc"
