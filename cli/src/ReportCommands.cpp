// SPDX-License-Identifier: MIT
// kelm-cli matrix and hierarchy: the window's commands with the path from the command line as
// the open dialog's answer, printing the results pane.
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/insight/Results.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Commands.h"
#include "kelm/reports/LinesHost.h"
#include "kelm/reports/NumberFormat.h"

namespace kelm::cli
{

namespace
{

int RunReport(bool hierarchy, const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, {QStringLiteral("--detailed")},
                           {QStringLiteral("--decimal-separator"), QStringLiteral("--output"),
                            QStringLiteral("--format")},
                           parsed))
        return UsageError(*problem);
    const QString format =
        parsed.Value(QStringLiteral("--format")).value_or(QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json") &&
        format != QLatin1String("csv"))
        return UsageError(QStringLiteral("--format takes text, json or csv"));
    QString problem;
    const std::optional<QChar> separatorOption = SeparatorOption(parsed, &problem);
    if (!problem.isEmpty())
        return UsageError(problem);
    const QString output = parsed.Value(QStringLiteral("--output")).value_or(QString());
    if (parsed.Values.contains(QStringLiteral("--output")) && output.isEmpty())
        return UsageError(QStringLiteral("--output takes a file name"));
    if (parsed.Positional.size() != 1)
        return UsageError(QLatin1String(hierarchy ? "hierarchy" : "matrix") +
                          QStringLiteral(" takes one file"));

    if (format != QLatin1String("text") && parsed.Values.contains(QStringLiteral("--output")))
        return UsageError(QStringLiteral("--output writes the text report only"));

    const QChar separator = separatorOption.value_or(UserDecimalSeparator());
    const QString& path = parsed.Positional.front();
    if (format != QLatin1String("text")) {
        // Nothing reaches stdout unless the whole result was computed.
        std::string text;
        const bool json = format == QLatin1String("json");
        const std::optional<QString> error = RunCommand([&] {
            if (hierarchy)
                text = json ? HierarchyResultJson(path, separator)
                            : HierarchyResultCsv(path, separator);
            else
                text = json ? MatrixResultJson(path, separator) : MatrixResultCsv(path, separator);
        });
        if (error)
            return CommandError(*error);
        Write(stdout, QByteArray::fromStdString(text));
        return 0;
    }

    LinesHost host(LinesHost::AnswerFor(path, hierarchy), separator);
    TCommandState state;
    state.DetailedReport = parsed.Has(QStringLiteral("--detailed"));
    std::optional<QString> error = RunCommand([&] {
        if (hierarchy)
            mmGroupClick(state, host);
        else
            mmOpenClick(state, host);
    });
    // The file first: a reader of stdout that stops early (head) ends the program at the
    // write, and the file must exist by then.
    if (!error && !output.isEmpty())
        error = RunCommand([&] { SaveResults(output, host.Pane); });
    QByteArray out;
    for (const QString& line : host.Pane)
        out += line.toUtf8() + '\n';
    try {
        Write(stdout, out);
    } catch (const StdoutFailure&) {
        // The command's own failure is told too, before that of stdout.
        if (error)
            CommandError(*error);
        throw;
    }
    return error ? CommandError(*error) : 0;
}

} // namespace

int RunMatrix(const QStringList& arguments)
{
    return RunReport(false, arguments);
}

int RunHierarchy(const QStringList& arguments)
{
    return RunReport(true, arguments);
}

} // namespace kelm::cli
