// SPDX-License-Identifier: MIT
#pragma once

#include "TestFiles.h"

#include "kelm/data/NativePath.h"

#include <QElapsedTimer>
#include <QList>
#include <QRegularExpression>
#include <QTest>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelm::test
{

/// True in a build with AddressSanitizer: the child then carries shadow memory and a
/// quarantine of freed blocks, so its resident size says nothing about the program's, and
/// it runs a few times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Sanitized = true;
#else
inline constexpr bool Sanitized = false;
#endif
#else
inline constexpr bool Sanitized = false;
#endif

/// A kelm-cli run with what it cost: wall time and the child's own peak resident size.
struct BoundedResult : CliResult {
    qint64 Milliseconds = 0;
    long PeakMegabytes = 0;
};

/// Runs kelm-cli as RunCli does, but spawned directly, so that wait4 reports the peak
/// resident size of this one child. Its output goes to files (a report can be megabytes);
/// a run still going after timeoutSeconds is killed and reported with exit status -1.
inline BoundedResult RunBounded(const QStringList& arguments, int timeoutSeconds = 300)
{
    BoundedResult result;
    QTemporaryDir scratch;
    const QByteArray outPath = QFile::encodeName(scratch.filePath(QStringLiteral("out")));
    const QByteArray errPath = QFile::encodeName(scratch.filePath(QStringLiteral("err")));
    QList<QByteArray> argumentBytes{QByteArrayLiteral(KELM_CLI_PATH)};
    for (const QString& argument : arguments)
        argumentBytes.append(kelm::EncodePath(argument));
    std::vector<char*> argv;
    for (QByteArray& a : argumentBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;

    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (timer.elapsed() > qint64(timeoutSeconds) * 1000) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            status = -1;
            break;
        }
        QThread::msleep(done == 0 ? 2 : 0);
    }
    result.Milliseconds = timer.elapsed();
    result.PeakMegabytes = usage.ru_maxrss / 1024;
    result.ExitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile out(QFile::decodeName(outPath));
    QFile err(QFile::decodeName(errPath));
    if (out.open(QIODevice::ReadOnly))
        result.Out = out.readAll();
    if (err.open(QIODevice::ReadOnly))
        result.Err = err.readAll();
    return result;
}

/// Fails the test when the run crashed, took longer than seconds (scaled in a sanitizer
/// build) or grew beyond megabytes (not checked in a sanitizer build).
#define KELM_VERIFY_BOUNDS(result, seconds, megabytes)                                             \
    do {                                                                                           \
        QVERIFY2((result).ExitCode == 0 || (result).ExitCode == 1,                                 \
                 qPrintable(QStringLiteral("exit status %1").arg((result).ExitCode)));             \
        const qint64 limitMs = qint64(seconds) * 1000 * (kelm::test::Sanitized ? 4 : 1);           \
        QVERIFY2((result).Milliseconds < limitMs,                                                  \
                 qPrintable(QStringLiteral("took %1 ms").arg((result).Milliseconds)));             \
        if (!kelm::test::Sanitized)                                                                \
            QVERIFY2((result).PeakMegabytes < (megabytes),                                         \
                     qPrintable(                                                                   \
                         QStringLiteral("peak resident size %1 MB").arg((result).PeakMegabytes))); \
    } while (false)

/// The last line that kelm-cli wrote to stderr (the error box's text).
inline QString LastErrorLine(const CliResult& result)
{
    QByteArray err = result.Err;
    if (err.endsWith('\n'))
        err.chop(1);
    return QString::fromUtf8(err.mid(err.lastIndexOf('\n') + 1));
}

inline QStringList OutLines(const CliResult& result)
{
    QString out = QString::fromUtf8(result.Out);
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

/// Whether text is one of the messages a command can end with.
inline bool IsCommandMessage(const QString& text)
{
    static const QRegularExpression known(
        QStringLiteral("\\A(?:'.*' is not a valid (?:integer|floating point) value\\."
                       "|Cannot open file .*\\.|Range check error\\.|Out of memory\\."
                       "|Floating point (?:overflow|division by zero)\\."
                       "|Invalid floating point operation\\.|Matrix order must be at least 1\\."
                       "|Matrix file .* has order -?\\d+, expected -?\\d+\\.)\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    return known.match(text).hasMatch();
}

} // namespace kelm::test
