// SPDX-License-Identifier: MIT
#include "kelm/insight/CompletedMatrices.h"

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/TreeReport.h"

#include "ResultParts.h"

namespace kelm
{

namespace
{

/// The incomplete matrices of the tree in report order, each with its path from the goal.
std::vector<std::pair<const TTreeNode*, QStringList>> CompletedNodes(const TDecisionTree& tree)
{
    std::vector<std::pair<const TTreeNode*, QStringList>> nodes;
    // A tree that is not analysed gives no nodes, so the callers treat it like a tree without
    // gaps.
    if (!tree.Analysed())
        return nodes;
    ForEachNode(tree, [&](const TTreeNode& node, const QStringList& path) {
        // The pointers lead into tree, so the list is valid only while that tree lives and keeps
        // its nodes in place.
        if (node.Matrix.Incomplete())
            nodes.emplace_back(&node, path);
    });
    return nodes;
}

// Computed afresh from the completed matrix rather than read from the analysis; none below order
// 3.
std::optional<long double> Gci(const TMatrixModel& matrix)
{
    return GeometricConsistencyIndex(matrix.Analysis.Matrix, matrix.Analysis.Order);
}

// Writes two parallel arrays into the object the caller has open: entry k of "values" fills the
// pair at entry k of "cells". Pairs count from 1 in the output, so the missing pair (0, 2) is
// written as [1, 3].
void WriteCells(JsonWriter& json, const TMatrixModel& matrix)
{
    const std::vector<std::pair<int, int>> missing = MissingPairs(matrix);
    json.Key("cells").BeginArray();
    for (const auto& [i, j] : missing)
        json.Ints({i + 1, j + 1});
    json.EndArray().Key("values").BeginArray();
    for (const auto& [i, j] : missing)
        json.Number(matrix.Completed[size_t(i)][size_t(j)]);
    json.EndArray();
}

} // namespace

// The pairs come from the upper triangle, row by row, with indices from 0. Known is read only once
// the matrix is found incomplete.
std::vector<std::pair<int, int>> MissingPairs(const TMatrixModel& matrix)
{
    std::vector<std::pair<int, int>> missing;
    if (!matrix.Incomplete())
        return missing;
    for (int i = 0; i < matrix.Order; ++i)
        for (int j = i + 1; j < matrix.Order; ++j)
            if (!matrix.Known[size_t(i)][size_t(j)])
                missing.emplace_back(i, j);
    return missing;
}

bool HasCompletedMatrix(const TDecisionTree& tree)
{
    return !CompletedNodes(tree).empty();
}

QString ApproximateMark(const TMatrixModel& matrix)
{
    return matrix.Incomplete() ? QStringLiteral("≈") : QString();
}

QStringList CompletedMatricesText(const TDecisionTree& tree, const TNumberStyle& style)
{
    const auto nodes = CompletedNodes(tree);
    if (nodes.empty())
        return {};
    QStringList lines;
    // The empty string puts a blank line before the section. The heading names LLSM where the tree
    // has no method set.
    lines << QString()
          << QStringLiteral("[Пропущенные суждения: восполнены методом %1, ОС приближённые]")
                 .arg(
                     QLatin1String(MissingMethodName(tree.Missing.value_or(TMissingMethod::Llsm))));
    for (const auto& [node, path] : nodes) {
        const TMatrixModel& matrix = node->Matrix;
        QStringList parts;
        for (const auto& [i, j] : MissingPairs(matrix))
            parts << QStringLiteral("a%1,%2 = %3")
                         .arg(i + 1)
                         .arg(j + 1)
                         .arg(style.Fixed(matrix.Completed[size_t(i)][size_t(j)], 0, 3));
        const TMatrixAnalysis& a = matrix.Analysis;
        const std::optional<long double> gci = Gci(matrix);
        // A dash stands for a ratio that the decomposition did not give or that is undefined for
        // the order.
        const QString cr = a.Converged && a.ConsistencyRatio
                               ? style.Fixed(*a.ConsistencyRatio, 0, 3)
                               : QStringLiteral("-");
        // The goal's own path is empty, so its line carries the goal's text instead.
        lines << QStringLiteral("%1: %2; ОС ≈ %3, GCI %4")
                     .arg(path.isEmpty() ? tree.Goal : path.join(QLatin1Char('/')),
                          parts.join(QStringLiteral("; ")), cr,
                          gci ? style.Fixed(*gci, 0, 3) : QStringLiteral("-"));
    }
    return lines;
}

void WriteCompletionMembers(JsonWriter& json, const TMatrixModel& matrix)
{
    if (!matrix.Incomplete())
        return;
    // The caller must have an object open. Completion is dereferenced below without a test, so an
    // incomplete matrix has to carry one.
    json.Member("cr_approximate", true).Member("gci", Gci(matrix)).Key("missing").BeginObject();
    json.Member("method", MissingMethodName(matrix.Completion->Method));
    WriteCells(json, matrix);
    json.EndObject();
}

std::string WithCompletedMatrices(const std::string& object, const TDecisionTree& tree)
{
    const auto nodes = CompletedNodes(tree);
    if (nodes.empty())
        return object;
    JsonWriter json;
    // One method is stated for the whole list, taken from the first incomplete matrix.
    json.BeginObject()
        .Key("missing")
        .BeginObject()
        .Member("method", MissingMethodName(nodes.front().first->Matrix.Completion->Method))
        .Key("matrices")
        .BeginArray();
    for (const auto& [node, path] : nodes) {
        const TMatrixAnalysis& a = node->Matrix.Analysis;
        json.BeginObject().Key("path").BeginArray();
        for (const QString& name : path)
            json.String(name);
        json.EndArray();
        WritePath(json, "file", node->File);
        // Without convergence the ratio has no value, but the GCI is still given, since it needs
        // no eigenvector.
        json.Member("cr", a.Converged ? a.ConsistencyRatio : std::nullopt)
            .Member("cr_approximate", true)
            .Member("gci", Gci(node->Matrix));
        WriteCells(json, node->Matrix);
        json.EndObject();
    }
    json.EndArray().EndObject().EndObject();
    return WithMembers(object, json.Text());
}

} // namespace kelm
