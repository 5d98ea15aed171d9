// SPDX-License-Identifier: MIT
// Arbitrary bytes as a matrix file through the whole single-matrix command. The first byte
// picks the level (bit 0: Detailed) and the decimal separator (bit 1: comma); the rest is
// the file. Every run must end either with a report or with one of the user-visible
// messages, with the busy cursor and the pane's update bracket closed again.
#include "FuzzSupport.h"

#include "LinesHost.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Commands.h"

#include <QRegularExpression>

namespace
{

bool IsKnownMessage(const QString& message, const QString& path)
{
    static const QStringList exact = {
        QStringLiteral("Range check error."),
        QStringLiteral("Out of memory."),
        QStringLiteral("Floating point overflow."),
        QStringLiteral("Floating point division by zero."),
        QStringLiteral("Invalid floating point operation."),
        QStringLiteral("Matrix order must be at least 1."),
    };
    if (exact.contains(message))
        return true;
    if (message == QStringLiteral("Cannot open file %1.").arg(path))
        return false; // the scratch file is always there
    // The conversion messages quote the line or field, which may itself end in '.' or less.
    static const QRegularExpression conversion(
        QStringLiteral("\\A'.*' is not a valid (integer|floating point) value\\.\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    return conversion.match(message).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QString path = kelm::fuzz::ScratchFile("kelm-fuzz-matrix");
    kelm::fuzz::WriteScratch(path, reinterpret_cast<const char*>(data) + 1, size - 1);

    const bool detailed = data[0] & 1;
    const QChar separator = (data[0] & 2) ? QLatin1Char(',') : QLatin1Char('.');
    kelm::LinesHost host;
    host.DialogAnswers = QStringList{path};
    host.Folder = QStringLiteral("/nonexistent/kelm/");
    host.Separator = separator;
    kelm::TCommandState state;
    state.DetailedReport = detailed;
    const std::optional<QString> error = kelm::RunCommand([&] { host.RunMatrix(state); });

    if (host.BusyDepth != 0 || host.UpdateDepth != 0)
        kelm::fuzz::Violation("busy cursor or update bracket left open");
    if (error) {
        if (!IsKnownMessage(*error, path))
            kelm::fuzz::Violation("unexpected error message", *error);
        if (host.SaveEnabled)
            kelm::fuzz::Violation("a failed run enabled Save");
    } else {
        if (!host.SaveEnabled || host.Pane.isEmpty())
            kelm::fuzz::Violation("a finished run left no report or Save disabled");
        if (state.MatrixOrder < 1 || host.Pane.size() < state.MatrixOrder + 4)
            kelm::fuzz::Violation("a finished report is too short");
    }
    return 0;
}
