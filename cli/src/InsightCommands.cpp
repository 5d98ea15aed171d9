// SPDX-License-Identifier: MIT
#include "InsightCommands.h"
#include "MissingOption.h"

#include "kelm/model/NumberFormat.h"

#include "kelm/data/NativePath.h"

namespace kelm::cli
{

// Fills an InsightTarget from a parsed command line and turns finished results into UTF-8 bytes.
// The two option lists go to ParseArguments first, and ParseInsightTarget then reads what that
// call parsed.
QStringList InsightFlags()
{
    return {QStringLiteral("--hierarchy")};
}

QStringList InsightValued()
{
    return {QStringLiteral("--format"), QStringLiteral("--decimal-separator"),
            QStringLiteral("--missing")};
}

// Stops at the first problem and may leave the target half filled, so a caller uses it only after
// nullopt.
std::optional<QString> ParseInsightTarget(const char* command, const Arguments& parsed,
                                          InsightTarget& target)
{
    OutputOptions options;
    if (auto problem =
            ParseOutputOptions(parsed, {QStringLiteral("text"), QStringLiteral("json")}, options))
        return problem;
    target.Json = options.Format == QLatin1String("json");
    target.Style = options.Separator.value_or(UserDecimalSeparator());
    if (auto problem = ParseMissing(parsed, target.Missing))
        return problem;
    if (parsed.Positional.size() != 1)
        return QLatin1String(command) + QStringLiteral(" takes one file or folder");
    target.Path = InputPath(parsed.Positional.front());
    // The kind is looked up on the path InputPath returned, not on the raw argument.
    target.Hierarchy =
        parsed.Has(QStringLiteral("--hierarchy")) || KindOf(target.Path) == PathKind::Folder;
    return std::nullopt;
}

QByteArray LinesOutput(const QStringList& lines)
{
    // An empty list gives empty output, without a lone line end.
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + '\n';
    return out;
}

QByteArray JsonOutput(const std::string& json)
{
    return QByteArray::fromStdString(json) + '\n';
}

} // namespace kelm::cli
