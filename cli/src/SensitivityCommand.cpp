// SPDX-License-Identifier: MIT
// kelm-cli sensitivity: how far the criteria weights of a hierarchy can move before its
// ranking changes, as text, JSON or CSV.
#include "CliSupport.h"
#include "MissingOption.h"
#include "Subcommands.h"
#include "TreeOptions.h"

#include "kelm/insight/CompletedMatrices.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/insight/SensitivityReport.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

namespace kelm::cli
{

namespace
{

constexpr int MaxSteps = 10000;

/// A whole number from 1 to limit, or nullopt.
std::optional<int> Count(const QString& text, int limit)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > limit || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

} // namespace

int RunSensitivity(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem = ParseArguments(
            arguments, {QStringLiteral("--curves")},
            {QStringLiteral("--criterion"), QStringLiteral("--steps"), QStringLiteral("--format"),
             QStringLiteral("--decimal-separator"), QStringLiteral("--node"),
             QStringLiteral("--mode"), QStringLiteral("--missing")},
            parsed))
        return UsageError(*problem);
    OutputOptions outputOptions;
    if (const auto problem = ParseOutputOptions(
            parsed, {QStringLiteral("text"), QStringLiteral("json"), QStringLiteral("csv")},
            outputOptions))
        return UsageError(*problem);
    const QString& format = outputOptions.Format;

    TSensitivityOptions options;
    options.Curves = parsed.Has(QStringLiteral("--curves"));
    if (const auto steps = parsed.Value(QStringLiteral("--steps"))) {
        const std::optional<int> value = Count(*steps, MaxSteps);
        if (!value)
            return UsageError(
                QStringLiteral("--steps takes a whole number from 1 to %1").arg(MaxSteps));
        options.Steps = *value;
    }
    TSensitivityView view;
    if (const auto criterion = parsed.Value(QStringLiteral("--criterion"))) {
        const std::optional<int> value = Count(*criterion, 1 << 30);
        if (!value)
            return UsageError(QStringLiteral("--criterion takes a criterion number from 1"));
        view.Criterion = *value;
    }
    TMissingMethod missing = TMissingMethod::Llsm;
    if (const auto problem = ParseMissing(parsed, missing))
        return UsageError(*problem);
    if (parsed.Positional.size() != 1)
        return UsageError(QStringLiteral("sensitivity takes one folder or file"));

    const TNumberStyle style(outputOptions.Separator.value_or(UserDecimalSeparator()));
    // A folder with sub-folders is a tree (which the hierarchy cannot read), and --node or
    // --mode ask for the tree's form of any folder.
    if (parsed.Values.contains(QStringLiteral("--node")) ||
        parsed.Values.contains(QStringLiteral("--mode")) || IsTreeFolder(parsed.Positional.front()))
        return RunTreeSensitivity(parsed, format, style, options, view, missing);

    // The writers compute the curves' points as they write them.
    options.KeepPoints = false;
    TDecisionTree tree;
    THierarchy hierarchy;
    TSensitivity sensitivity;
    if (const std::optional<CompletingError> error = RunCompletingCommand([&] {
            tree =
                LoadHierarchy(parsed.Positional.front(), style, AlglibEigenSolver, missing).Get();
            hierarchy = HierarchyOf(tree);
            if (hierarchy.Analysed)
                sensitivity = AnalyseSensitivity(hierarchy, options);
            else
                sensitivity.Curves = options.Curves;
        }))
        return error->Print(format == QLatin1String("json"));
    if (hierarchy.Analysed && view.Criterion > sensitivity.CriteriaCount)
        return UsageError(QStringLiteral("--criterion=%1: the hierarchy has %2 criteria")
                              .arg(view.Criterion)
                              .arg(sensitivity.CriteriaCount));

    // The report goes out as it is written, in pieces: the curves of many steps are never
    // held whole. Everything it is written from was computed above.
    QByteArray out;
    const TTextSink sink = [&out](std::string_view piece) {
        out.append(piece.data(), qsizetype(piece.size()));
        if (out.size() >= (1 << 16)) {
            Write(stdout, out);
            out.clear();
        }
    };
    // The completed matrices go in after the report: below the text, as a member of the JSON
    // object. (The CSV's rows have no place for them.)
    const bool completed = HasCompletedMatrix(tree);
    std::string tail;
    const TTextSink jsonSink = [&](std::string_view piece) {
        if (!completed)
            return sink(piece);
        // The text from the last "}" on is held back, to take the member before that brace.
        tail.append(piece);
        const size_t close = tail.find_last_of('}');
        if (close != std::string::npos && close > 0) {
            sink(std::string_view(tail).substr(0, close));
            tail.erase(0, close);
        }
    };
    std::optional<QString> error = RunExplainedCommand([&] {
        if (format == QLatin1String("text")) {
            WriteSensitivityText(hierarchy, sensitivity, style, view, sink);
            for (const QString& line : CompletedMatricesText(tree, style))
                sink((line + QLatin1Char('\n')).toStdString());
        } else if (format == QLatin1String("json")) {
            WriteSensitivityJson(hierarchy, sensitivity, view, jsonSink);
            sink(WithCompletedMatrices(tail, tree));
        } else {
            WriteSensitivityCsv(hierarchy, sensitivity, view, sink);
        }
    });
    if (error)
        return CommandError(*error);
    Write(stdout, out);
    if (!hierarchy.Analysed && format != QLatin1String("text"))
        Write(stderr, NothingToVary(hierarchy).toUtf8() + '\n');
    return 0;
}

} // namespace kelm::cli
