// SPDX-License-Identifier: MIT
// kelm-cli matrix and hierarchy: the window's commands with the path from the command line as
// the open dialog's answer, printing the results pane.
#include "CliSupport.h"
#include "Subcommands.h"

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
    if (const auto problem = ParseArguments(
            arguments, {QStringLiteral("--detailed")},
            {QStringLiteral("--decimal-separator"), QStringLiteral("--output")}, parsed))
        return UsageError(*problem);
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

    const QChar separator = separatorOption.value_or(UserDecimalSeparator());

    LinesHost host(LinesHost::AnswerFor(parsed.Positional.front(), hierarchy), separator);
    TCommandState state;
    state.DetailedReport = parsed.Has(QStringLiteral("--detailed"));
    std::optional<QString> error = RunCommand([&] {
        if (hierarchy)
            mmGroupClick(state, host);
        else
            mmOpenClick(state, host);
    });
    QByteArray out;
    for (const QString& line : host.Pane)
        out += line.toUtf8() + '\n';
    Write(stdout, out);
    if (!error && !output.isEmpty())
        error = RunCommand([&] { SaveResults(output, host.Pane); });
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
