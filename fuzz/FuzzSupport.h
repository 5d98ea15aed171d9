// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/reports/Host.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace kelm::fuzz
{

/// A headless host: the open dialog answers with one path, the pane is a list of lines, and
/// the busy cursor and update bracket are counted so that an error that skips their closing
/// shows.
class FuzzHost : public IHost
{
public:
    FuzzHost(QString answer, QChar separator) : answer_(std::move(answer)), separator_(separator) {}

    std::optional<QString> ChooseMatrixFile(const QString&, const QString&) override
    {
        ++Dialogs;
        return answer_;
    }
    QString ProgramFolder() const override { return QStringLiteral("/nonexistent/kelm/"); }
    QChar DecimalSeparator() const override { return separator_; }
    void SetBusy(bool busy) override { BusyDepth += busy ? 1 : -1; }
    void SetCaption(const QString& caption) override { Caption = caption; }
    void EnableSave() override { SaveEnabled = true; }
    void ClearPane() override { Pane.clear(); }
    void AppendLine(const QString& line) override { Pane.append(line); }
    void BeginUpdate() override { ++UpdateDepth; }
    void EndUpdate() override { --UpdateDepth; }

    QStringList Pane;
    QString Caption;
    bool SaveEnabled = false;
    int Dialogs = 0;
    int BusyDepth = 0;
    int UpdateDepth = 0;

private:
    QString answer_;
    QChar separator_;
};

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
