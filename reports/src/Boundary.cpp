// SPDX-License-Identifier: MIT
#include "kelm/analysis/PlatformErrors.h"
#include "kelm/analysis/Plausibility.h"
#include "kelm/data/FileError.h"
#include "kelm/reports/Commands.h"

#include <new>
#include <stdexcept>

namespace kelm
{

QString BoxMessage(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() <= u'.')
        return message;
    return message + QLatin1Char('.');
}

std::optional<QString> RunCommand(const std::function<void()>& command, QString* reason)
{
    if (reason)
        reason->clear();
    try {
        command();
        return std::nullopt;
    } catch (const TFileError& e) {
        if (reason)
            *reason = e.Reason();
        return BoxMessage(QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        return BoxMessage(QString::fromLatin1(MessageOf(PlatformError::OutOfMemory)));
    } catch (const std::exception& e) {
        return BoxMessage(QString::fromUtf8(e.what()));
    }
}

std::optional<QString> RunExplainedCommand(const std::function<void()>& command, QString* reason)
{
    if (reason)
        reason->clear();
    try {
        command();
        return std::nullopt;
    } catch (const ImplausibleFigures& e) {
        return BoxMessage(QString::fromUtf8(e.what()) + QStringLiteral(": ") +
                          QString::fromStdString(e.Explanation()));
    } catch (...) {
        // Every other error as RunCommand words it (rethrown while still being handled).
        return RunCommand([] { throw; }, reason);
    }
}

} // namespace kelm
