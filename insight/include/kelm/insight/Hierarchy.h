// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/model/NumberStyle.h"

#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/model/Tree.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelm
{

/// One matrix of a hierarchy folder, completed and analysed.
struct THierarchyMatrix {
    /// The entry's name in the folder, and its full path.
    QString File;
    QString Path;
    /// 0 for the criteria matrix (the first entry), k for the objects under criterion k.
    int Criterion = 0;
    TMatrixAnalysis Analysis;
};

/// A two-level hierarchy: the decision-support layer's view of a depth-2 TDecisionTree.
struct THierarchy {
    /// The folder analysed, with its trailing separator.
    QString Folder;
    QString Goal;
    QStringList Criteria;
    QStringList Objects;
    /// False for a folder of fewer than three entries, which the command leaves unanalysed.
    bool Analysed = false;
    int EntryCount = 0;
    std::vector<THierarchyMatrix> Matrices;
    /// W: the criteria's priorities as the command stores them.
    std::vector<long double> CriteriaWeights;
    /// a_ik: M rows (objects) of C columns (criteria).
    std::vector<std::vector<long double>> LocalPriorities;
    /// P = A W, summed as the synthesis report sums it.
    std::vector<long double> Overall;
    /// Object numbers (from 1) in the order of the synthesis report's ranking lines.
    std::vector<int> Ranking;
};

/// The view of a flat tree (depth 2 or not analysed).
THierarchy HierarchyOf(const TDecisionTree& tree);

/// Loads the hierarchy of path (a folder, or a file in one) with the given decimal separator
/// by the Hierarchy command's folder rules and errors; missing judgements as missing says
/// (TMissingJudgements: refused unless a method is given).
THierarchy LoadHierarchy(const QString& path, QChar separator,
                         const EigenSolver& solver = AlglibEigenSolver,
                         std::optional<TMissingMethod> missing = {});

} // namespace kelm
