// SPDX-License-Identifier: MIT
// kelm-cli group: the judgements of several members aggregated, their distances from the
// group and the panel's consensus.
#include "CliSupport.h"
#include "InsightCommands.h"
#include "MissingOption.h"
#include "Subcommands.h"

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/data/NativePath.h"
#include "kelm/insight/GroupWriters.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <cmath>

namespace kelm::cli
{

namespace
{

// Aggregates the judgements of one or more members and prints the result as text, JSON or CSV.
// RunGroup parses the line, takes the kind of the first member as that of the group, and has
// ParseGroupOptions check the options and fill them in before the members are loaded. An option
// that is absent leaves its default in place. Weights come either from the command line, checked
// here, or from a file read inside the command's error boundary. The report is built in one buffer
// and written after that boundary.
std::optional<QString> ParseGroupOptions(const Arguments& parsed, TGroupOptions& options,
                                         bool trees)
{
    if (const auto aggregate = parsed.Value(QStringLiteral("--aggregate"))) {
        const auto schemes = AggregationsOf(*aggregate, trees);
        if (!schemes)
            return QStringLiteral("--aggregate takes aij, aip-geometric, aip-arithmetic, "
                                  "node-aip-arithmetic, node-aip-geometric or all");
        options.Schemes = *schemes;
    }
    if (const auto problem = ParseMissing(parsed, options.Missing))
        return problem;
    if (const auto mode = parsed.Value(QStringLiteral("--mode"))) {
        const auto named = SynthesisModeNamed(*mode);
        if (!named)
            return QStringLiteral("--mode takes distributive, ideal or multiplicative");
        options.Mode = *named;
    }
    if (const auto maxCr = parsed.Value(QStringLiteral("--max-cr"))) {
        bool ok = false;
        const double value = maxCr->toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < 0)
            return QStringLiteral("--max-cr takes a number of at least 0");
        options.MaxCr = value;
    }
    if (parsed.Value(QStringLiteral("--weights")) && parsed.Value(QStringLiteral("--weights-file")))
        return QStringLiteral("--weights and --weights-file exclude each other");
    if (const auto weights = parsed.Value(QStringLiteral("--weights"))) {
        // The comma only separates weights, so "1,5,2" is three weights: 1, 5 and 2. An empty
        // piece, as in "1,,2", does not convert and is refused.
        for (const QString& text : weights->split(QLatin1Char(','))) {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(value) || value < 0)
                return QStringLiteral("--weights takes numbers of at least 0, separated by commas");
            options.Weights.push_back(value);
        }
        // Weights belong to members by position, so three weights for two members are a usage
        // error.
        if (options.Weights.size() != std::size_t(parsed.Positional.size()))
            return QStringLiteral("--weights gives %1 weights for %2 members")
                .arg(options.Weights.size())
                .arg(parsed.Positional.size());
    }
    return std::nullopt;
}

} // namespace

int RunGroup(const QStringList& arguments)
{
    Arguments parsed;
    const QStringList valued{
        QStringLiteral("--aggregate"),    QStringLiteral("--weights"),
        QStringLiteral("--weights-file"), QStringLiteral("--max-cr"),
        QStringLiteral("--mode"),         QStringLiteral("--missing"),
        QStringLiteral("--format"),       QStringLiteral("--decimal-separator")};
    if (const auto problem = ParseArguments(arguments, {}, valued, parsed))
        return UsageError(*problem);
    OutputOptions output;
    if (const auto problem = ParseOutputOptions(
            parsed, {QStringLiteral("text"), QStringLiteral("json"), QStringLiteral("csv")},
            output))
        return UsageError(*problem);
    // Must precede the call of front() below, which needs a list that is not empty.
    if (parsed.Positional.isEmpty())
        return UsageError(QStringLiteral("group takes one or more members"));
    const bool trees = KindOf(parsed.Positional.front()) == PathKind::Folder;
    TGroupOptions options;
    if (const auto problem = ParseGroupOptions(parsed, options, trees))
        return UsageError(*problem);
    // The same style serves for loading the members and for the text report; the JSON and CSV
    // writers do not receive it.
    const TNumberStyle style(output.Separator.value_or(UserDecimalSeparator()));

    // Everything is computed before anything is printed: an error leaves stdout empty.
    QByteArray out;
    // Declared outside the lambda because the exception that carries this wording is gone once the
    // boundary has returned.
    std::optional<QString> english;
    std::optional<CompletingError> error = RunCompletingCommand([&] {
        try {
            // Read inside the boundary, so that a failure here is reported like one of a member
            // file. No weights from the command line are lost, as the two options exclude each
            // other.
            if (const auto file = parsed.Value(QStringLiteral("--weights-file")))
                options.Weights = ReadWeightsFile(*file, parsed.Positional);
            const TGroupResult group = LoadGroup(parsed.Positional, style, options);
            if (output.Format == QLatin1String("json"))
                out = JsonOutput(GroupJson(group));
            else if (output.Format == QLatin1String("csv"))
                out = QByteArray::fromStdString(GroupCsv(group));
            else
                out = LinesOutput(GroupText(group, style));
        } catch (const TGroupError& e) {
            // The wording is kept and the same exception goes on to the boundary, which still
            // makes the error out of it.
            english = e.English();
            throw;
        }
    });
    Write(stdout, out);
    if (!error)
        return 0;
    // Only a TGroupError sets this; for other errors the field stays as RunCompletingCommand left
    // it.
    if (english)
        error->English = english;
    // Only JSON output changes how the error is printed; with csv it is told as for text.
    return error->Print(output.Format == QLatin1String("json"));
}

} // namespace kelm::cli
