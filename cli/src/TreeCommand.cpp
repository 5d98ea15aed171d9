// SPDX-License-Identifier: MIT
// kelm-cli tree: a decision tree of any depth, its synthesis modes and the copy test, as
// text, JSON or CSV.
#include "CliSupport.h"
#include "MissingOption.h"
#include "Subcommands.h"
#include "TreeOptions.h"

#include "kelm/insight/TreeAnalysis.h"
#include "kelm/insight/TreeReport.h"
#include "kelm/model/TreeLoading.h"
#include "kelm/reports/Commands.h"

namespace kelm::cli
{

// Analyses a decision tree under one or more synthesis modes and prints the result as text, JSON
// or CSV. RunTree settles the option values and the single path first, so a usage problem ends the
// run before the tree is loaded; ParseTreeModes fills the mode list that goes into the analysis
// options. Loading, analysis and rendering then run as one guarded step that leaves its result in
// a byte buffer. That buffer reaches stdout only when the whole step has succeeded.
std::optional<QString> ParseTreeModes(const Arguments& parsed, std::vector<TSynthesisMode>& modes)
{
    const std::optional<QString> value = parsed.Value(QStringLiteral("--mode"));
    if (!value) {
        modes = {TSynthesisMode::Distributive};
        return std::nullopt;
    }
    if (*value == QLatin1String("all")) {
        modes.assign(std::begin(AllSynthesisModes), std::end(AllSynthesisModes));
        return std::nullopt;
    }
    // The modes are replaced only once the name is recognised. On an unknown name they stay as the
    // caller had them, so the returned problem has to be checked before the list is used.
    if (const std::optional<TSynthesisMode> mode = SynthesisModeNamed(*value)) {
        modes = {*mode};
        return std::nullopt;
    }
    return QStringLiteral("--mode takes distributive, ideal, multiplicative or all");
}

int RunTree(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, {QStringLiteral("--copy-test")},
                           {QStringLiteral("--mode"), QStringLiteral("--missing"),
                            QStringLiteral("--format"), QStringLiteral("--decimal-separator")},
                           parsed))
        return UsageError(*problem);
    OutputOptions output;
    if (const auto problem = ParseOutputOptions(
            parsed, {QStringLiteral("text"), QStringLiteral("json"), QStringLiteral("csv")},
            output))
        return UsageError(*problem);
    TTreeOptions options;
    if (const auto problem = ParseTreeModes(parsed, options.Modes))
        return UsageError(*problem);
    options.CopyTest = parsed.Has(QStringLiteral("--copy-test"));
    TMissingMethod missing = TMissingMethod::Llsm;
    if (const auto problem = ParseMissing(parsed, missing))
        return UsageError(*problem);
    if (parsed.Positional.size() != 1)
        return UsageError(QStringLiteral("tree takes one folder or file"));

    const TNumberStyle style(output.Separator.value_or(UserDecimalSeparator()));
    QByteArray out;
    // The tree and its analysis live only inside this lambda, so the rendering has to happen here
    // too; just the finished bytes outlive it. A failure in any of the three stages returns the
    // exit status from Print, which is told whether JSON was asked for.
    if (const std::optional<CompletingError> error = RunCompletingCommand([&] {
            const TDecisionTree tree =
                LoadTree(parsed.Positional.front(), style, AlglibEigenSolver, missing).Get();
            const TTreeAnalysis analysis = AnalyseTree(tree, options);
            if (output.Format == QLatin1String("json")) {
                out = QByteArray::fromStdString(TreeJson(tree, analysis));
            } else if (output.Format == QLatin1String("csv")) {
                out = QByteArray::fromStdString(TreeCsv(tree, analysis));
            } else {
                for (const QString& line : TreeText(tree, analysis, style))
                    out += line.toUtf8() + '\n';
            }
        }))
        return error->Print(output.Format == QLatin1String("json"));
    Write(stdout, out);
    return 0;
}

} // namespace kelm::cli
