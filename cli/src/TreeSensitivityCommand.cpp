// SPDX-License-Identifier: MIT
// kelm-cli sensitivity on a decision tree: the per-node parts of every node or of the one
// --node names, and at the goal the hierarchy's analysis over the subtree scores.
#include "CliSupport.h"
#include "MissingOption.h"
#include "TreeOptions.h"

#include "kelm/insight/CompletedMatrices.h"
#include "kelm/insight/TreeAnalysis.h"
#include "kelm/insight/TreeSensitivityReport.h"
#include "kelm/model/TreeLoading.h"
#include "kelm/reports/Commands.h"

namespace kelm::cli
{

// Varies the criteria weights inside a decision tree and reports the effect for the chosen node or
// for the tree. IsTreeFolder is the probe by which RunSensitivity picks this form over the flat
// one; a failed probe counts as "no". RunTreeSensitivity expects parsed to hold exactly one path,
// which its caller has checked. It loads the tree, resolves the node, checks the criterion number
// against that node's children, and only then analyses and prints.
bool IsTreeFolder(const QString& path)
{
    bool tree = false;
    RunCommand([&] { tree = HoldsSubfolder(path); });
    return tree;
}

int RunTreeSensitivity(const Arguments& parsed, const QString& format, const TNumberStyle& style,
                       const TSensitivityOptions& options, TSensitivityView view,
                       TMissingMethod missing)
{
    TSynthesisMode mode = TSynthesisMode::Distributive;
    if (const std::optional<QString> value = parsed.Value(QStringLiteral("--mode"))) {
        const std::optional<TSynthesisMode> named = SynthesisModeNamed(*value);
        // A multiplicative mode is a known name, as the tree subcommand accepts it, but this
        // analysis takes only the other two, so it is refused like an unknown one.
        if (!named || *named == TSynthesisMode::Multiplicative)
            return UsageError(QStringLiteral("--mode takes distributive or ideal"));
        mode = *named;
    }
    const std::optional<QString> node = parsed.Value(QStringLiteral("--node"));
    const bool json = format == QLatin1String("json");
    TDecisionTree tree;
    if (const std::optional<CompletingError> error = RunCompletingCommand([&] {
            tree = LoadTree(parsed.Positional.front(), style, AlglibEigenSolver, missing).Get();
        }))
        return error->Print(json);

    // Three cases are kept apart here: no --node leaves path without a value, an empty --node=
    // gives an empty path, and a name such as "Costs/Running" is split at the slash and resolved
    // by NodeNamed. In the first two, named stays at the root, so the checks below use the goal's
    // children.
    std::optional<std::vector<int>> path;
    const TTreeNode* named = &tree.Root;
    if (node && !node->isEmpty()) {
        path.emplace();
        named = NodeNamed(tree, node->split(QLatin1Char('/')), *path);
        if (!named)
            return UsageError(QStringLiteral("--node=%1: the tree has no such node").arg(*node));
        if (named->Leaf)
            return UsageError(
                QStringLiteral("--node=%1 is a leaf: it has no sub-criteria to vary").arg(*node));
    } else if (node) {
        path.emplace();
    }
    // This check must wait until the node is known, since the limit is its number of children:
    // with 4 children, --criterion=4 passes and --criterion=5 is refused.
    if (view.Criterion > int(named->Children.size()))
        return UsageError(QStringLiteral("--criterion=%1: the node has %2 children")
                              .arg(view.Criterion)
                              .arg(named->Children.size()));

    QByteArray out;
    if (const std::optional<QString> error = RunCommand([&] {
            // The options arrive before RunSensitivity turns KeepPoints off for the flat form, so
            // that field still has its default here.
            const TTreeSensitivity sensitivity = AnalyseTreeSensitivity(tree, path, mode, options);
            // The completed matrices after the report, as for a flat hierarchy.
            if (json) {
                out = QByteArray::fromStdString(
                    WithCompletedMatrices(TreeSensitivityJson(tree, sensitivity, view), tree));
            } else if (format == QLatin1String("csv")) {
                out = QByteArray::fromStdString(TreeSensitivityCsv(tree, sensitivity, view));
            } else {
                for (const QString& line : TreeSensitivityText(tree, sensitivity, style, view) +
                                               CompletedMatricesText(tree, style))
                    out += line.toUtf8() + '\n';
            }
        }))
        return CommandError(*error);
    Write(stdout, out);
    return 0;
}

} // namespace kelm::cli
