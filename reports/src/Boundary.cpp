// SPDX-License-Identifier: MIT
#include "kelm/analysis/PlatformErrors.h"
#include "kelm/analysis/Plausibility.h"
#include "kelm/data/FieldError.h"
#include "kelm/data/FileError.h"
#include "kelm/reports/Commands.h"

#include "kelm/data/NativePath.h"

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

namespace
{

/// The one error boundary: runs command and words its error for the error box, with the
/// file error's reason and the field's other separator where asked for. explain: figures
/// that cannot be say which judgements caused them.
std::optional<QString> Worded(const std::function<void()>& command, bool explain, QString* reason,
                              QChar* fieldSeparator)
{
    if (reason)
        reason->clear();
    if (fieldSeparator)
        *fieldSeparator = QChar();
    try {
        command();
        return std::nullopt;
    } catch (const ImplausibleFigures& e) {
        QString message = QString::fromUtf8(e.what());
        if (explain)
            message += QStringLiteral(": ") + QString::fromStdString(e.Explanation());
        return BoxMessage(message);
    } catch (const TFileError& e) {
        // The file it is about, where the error names it, before the system's reason.
        if (reason)
            *reason = e.Path().isEmpty() || e.Reason().isEmpty()
                          ? e.Reason()
                          : DisplayPath(e.Path()) + QStringLiteral(": ") + e.Reason();
        return BoxMessage(QString::fromUtf8(e.what()));
    } catch (const TFieldError& e) {
        if (fieldSeparator)
            *fieldSeparator = e.OtherSeparator();
        return BoxMessage(QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        return BoxMessage(QString::fromLatin1(MessageOf(PlatformError::OutOfMemory)));
    } catch (const std::exception& e) {
        return BoxMessage(QString::fromUtf8(e.what()));
    }
}

} // namespace

std::optional<QString> RunCommand(const std::function<void()>& command, QString* reason,
                                  QChar* fieldSeparator)
{
    return Worded(command, false, reason, fieldSeparator);
}

std::optional<QString> RunExplainedCommand(const std::function<void()>& command, QString* reason,
                                           QChar* fieldSeparator)
{
    return Worded(command, true, reason, fieldSeparator);
}

} // namespace kelm
