// SPDX-License-Identifier: MIT
#include "TestFiles.h"

#include "kelm/data/Cp1251.h"
#include "kelm/data/Scrambling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace kelm::test
{

QString SamplesDir()
{
    return QStringLiteral(KELM_SAMPLES_DIR);
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QFAIL(qPrintable(QStringLiteral("cannot write fixture ") + path));
    file.write(bytes);
}

QString WriteMatrixFile(const QString& path, const QString& plainText)
{
    QString text = plainText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    ScrambleRefusal refusal;
    const QByteArray scrambled = Scramble(ToCp1251(text), &refusal);
    if (refusal.Offset >= 0) {
        // The key would turn this byte into NUL, CR or LF: the fixture cannot be written.
        qFatal("fixture %s: byte at line %d, column %d cannot be scrambled", qPrintable(path),
               refusal.Line, refusal.Column);
    }
    WriteBytes(path, scrambled);
    return path;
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
    if (!process.waitForStarted())
        return result;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

} // namespace kelm::test
