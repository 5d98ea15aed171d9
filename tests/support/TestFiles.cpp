// SPDX-License-Identifier: MIT
#include "TestFiles.h"

#include "kelm/data/MatrixWriter.h"
#include "kelm/data/NativePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <pty.h>
#include <random>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kelm::test
{

// Builds fixtures for the tests and runs the command-line program on them. Plain sample texts or
// random matrices are encoded in memory, and the bytes then go through WriteBytes, which creates
// missing folders. The program is run either through pipes, which keep its two output streams
// apart, or on a pseudo-terminal, where they arrive mixed.
QString SamplesDir()
{
    return QStringLiteral(KELM_SAMPLES_DIR);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QFAIL records the failure and returns from this function only; the caller carries on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QFAIL(qPrintable(QStringLiteral("cannot write fixture ") + path));
    file.write(bytes);
}

QString WriteMatrixFile(const QString& path, const QString& plainText)
{
    const auto encoded = EncodeMatrixText(plainText);
    if (const auto* refusal = std::get_if<TTextRefusal>(&encoded)) {
        // The character would not read back as written: the fixture cannot be written.
        qFatal("fixture %s: the character at line %d, column %d cannot be stored", qPrintable(path),
               refusal->Line, refusal->Column);
    }
    WriteBytes(path, std::get<QByteArray>(encoded));
    return path;
}

QString WriteRandomMatrix(const QString& path, int order, const QString& goal, unsigned seed)
{
    // A fixed seed gives the same draws on each run, so a fixture can be reproduced.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(-8, 8);
    // Starting from 1.0 everywhere leaves the diagonal right, as the loops fill only the cells off
    // it.
    TReal2DArray matrix(size_t(order), TReal1DArray(size_t(order), 1.0));
    QStringList names;
    for (int i = 0; i < order; ++i) {
        names << QStringLiteral("Э%1").arg(i + 1);
        for (int j = i + 1; j < order; ++j) {
            const int step = pick(random);
            // Maps -8..8 onto 1/9..9 without a gap: 3 gives 4, 0 gives 1, -3 gives 1/4. The whole
            // numbers and the fractions are drawn equally often.
            const double value = step >= 0 ? step + 1 : 1.0 / (1 - step);
            matrix[size_t(i)][size_t(j)] = value;
            matrix[size_t(j)][size_t(i)] = 1 / value;
        }
    }
    const auto encoded = EncodeMatrix(matrix, goal, names, QLatin1Char('.'));
    if (!std::holds_alternative<QByteArray>(encoded))
        qFatal("fixture %s: the matrix cannot be written", qPrintable(path));
    WriteBytes(path, std::get<QByteArray>(encoded));
    return path;
}

QString EncodeSample(const QString& folder, const QString& relative)
{
    QFile file(SamplesDir() + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A relative path such as "Car/x.txt" keeps its sub-folder, and WriteBytes creates it.
    QString target = QDir(folder).filePath(relative);
    target.replace(QLatin1String(".txt"), QLatin1String(".cry"));
    return WriteMatrixFile(target, QString::fromUtf8(file.readAll()));
}

QString EncodeSampleFolder(const QString& folder, const QString& sample)
{
    const QString root = SamplesDir() + QLatin1Char('/');
    QDirIterator it(root + sample, {QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Cutting off root leaves the path relative to the samples, with sample still in front, as
    // EncodeSample expects. The first unreadable source ends the loop; files already encoded stay
    // in folder.
    while (it.hasNext())
        if (EncodeSample(folder, it.next().mid(root.size())).isEmpty())
            return {};
    return folder + QLatin1Char('/') + sample;
}

QStringList EncodeSamples(const QString& folder)
{
    QStringList samples{QStringLiteral("Supplier.txt")};
    QDirIterator car(SamplesDir() + QStringLiteral("/Car"), {QStringLiteral("*.txt")}, QDir::Files);
    while (car.hasNext()) {
        car.next();
        samples << QStringLiteral("Car/") + car.fileName();
    }
    QStringList failed;
    // Unlike EncodeSampleFolder, this goes on after a failure, so the caller gets the full list.
    for (const QString& sample : samples)
        if (EncodeSample(folder, sample).isEmpty())
            failed << sample;
    return failed;
}

QString Lines(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

CliResult RunCli(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(QStringLiteral(KELM_CLI_PATH), arguments);
    CliResult result;
    // The result still holds its default exit code of -1 here, which tells a program that did not
    // start from one that ran.
    if (!process.waitForStarted())
        return result;
    if (!input.isEmpty())
        process.write(input);
    // Gives the program end of file on its standard input; a command that reads to the end would
    // otherwise wait until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // A crash has no meaningful exit code and is reported as -1.
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

void VerifyUsageError(const CliResult& result, const QByteArray& subcommandOrUsage)
{
    // A usage line ("kelm-cli batch [--hierarchy]") names its subcommand second.
    QByteArray subcommand = subcommandOrUsage;
    // "kelm-cli batch [--hierarchy]" splits at the spaces, and value(1) yields "batch".
    if (subcommand.startsWith("kelm-cli "))
        subcommand = subcommand.split(' ').value(1);
    QCOMPARE(result.ExitCode, 2);
    QVERIFY(result.Out.isEmpty());
    const QList<QByteArray> lines = result.Err.split('\n');
    QCOMPARE(lines.size(), 3); // the problem, the pointer to the help, and the final "\n"
    // The prefix is 10 characters long, so a longer line means that a problem text follows it.
    QVERIFY2(lines[0].startsWith("kelm-cli: ") && lines[0].size() > 10, lines[0].constData());
    const QByteArray help =
        subcommand.isEmpty() ? QByteArray("kelm-cli --help") : "kelm-cli " + subcommand + " --help";
    QCOMPARE(lines[1], "Try '" + help + "'.");
    QVERIFY(lines[2].isEmpty());
}

QByteArray RunOnTerminal(const QStringList& arguments, bool oneProcessor)
{
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        // The processor mask survives execv, so setting it in the child binds the program and
        // leaves the test process alone.
        if (oneProcessor) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(0, &one);
            ::sched_setaffinity(0, sizeof one, &one);
        }
        QList<QByteArray> bytes{QByteArrayLiteral(KELM_CLI_PATH)};
        for (const QString& argument : arguments)
            bytes.append(EncodePath(argument));
        // The pointers refer into the arrays held by bytes, so that list must be complete before
        // this loop and outlive the call to execv. The closing null pointer marks the end of the
        // arguments.
        std::vector<char*> argv;
        for (QByteArray& a : bytes)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    QByteArray seen;
    char buffer[4096];
    // On Linux the read fails once the child's side of the terminal is closed, which ends the loop
    // like an end of file. Reading comes before waitpid because a child with much output would
    // block on a full terminal buffer and never exit.
    for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, got);
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    return seen;
}

} // namespace kelm::test
