// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace kelm::fuzz
{

/// Stops the fuzzer with a message: libFuzzer records the input as a crash.
[[noreturn]] inline void Violation(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "kelm fuzz: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

/// A scratch file of this process (fuzzing jobs run side by side): the input as a file the
/// commands can open.
inline QString ScratchFile(const char* stem)
{
    const char* tmp = std::getenv("TMPDIR");
    return QStringLiteral("%1/%2-%3.cry")
        .arg(QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp"), QLatin1String(stem))
        .arg(qint64(::getpid()));
}

inline void WriteScratch(const QString& path, const char* data, size_t size)
{
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        Violation("cannot write the scratch file", path);
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        Violation("cannot write the scratch file", path);
    std::fclose(file);
}

} // namespace kelm::fuzz
