// SPDX-License-Identifier: MIT
// kelm-cli report: the shareable HTML report of a matrix file or a hierarchy folder, the one
// the window's «Отчёт…» writes.
#include "InsightCommands.h"
#include "Subcommands.h"

#include "kelm/data/FileWriter.h"
#include "kelm/data/NativePath.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/insight/HtmlReport.h"
#include "kelm/reports/Commands.h"

namespace kelm::cli
{

int RunReport(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, {QStringLiteral("--hierarchy")},
                           {QStringLiteral("--format"), QStringLiteral("--decimal-separator"),
                            QStringLiteral("--output")},
                           parsed))
        return UsageError(*problem);
    InsightTarget target;
    OutputOptions options;
    if (const auto problem = ParseOutputOptions(parsed, {QStringLiteral("html")}, options))
        return UsageError(*problem);
    if (parsed.Positional.size() != 1)
        return UsageError(QStringLiteral("report takes one file or folder"));
    const QString path = parsed.Positional.front();
    const bool hierarchy =
        parsed.Has(QStringLiteral("--hierarchy")) || KindOf(path) == PathKind::Folder;
    const QChar separator = options.Separator.value_or(UserDecimalSeparator());
    const QString output = parsed.Value(QStringLiteral("--output")).value_or(QString());
    if (parsed.Values.contains(QStringLiteral("--output")) && output.isEmpty())
        return UsageError(QStringLiteral("--output takes a file name"));

    // The whole report is made before anything is written: an error leaves no output.
    QByteArray html;
    std::optional<QString> error = RunExplainedCommand(
        [&] { html = QByteArray::fromStdString(HtmlReportOf(path, hierarchy, separator)); });
    if (!error && !output.isEmpty())
        error = RunCommand([&] { SaveBytes(output, html); });
    if (error)
        return CommandError(*error);
    if (output.isEmpty())
        Write(stdout, html);
    return 0;
}

} // namespace kelm::cli
