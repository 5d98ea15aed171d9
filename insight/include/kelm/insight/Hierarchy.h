// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/insight/MatrixAnalysis.h"

#include <QChar>
#include <QString>
#include <QStringList>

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

/// A two-level hierarchy as the Hierarchy command computes it.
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

/// Runs the Hierarchy command on path (a folder, or a file in one) with the given decimal
/// separator and keeps what it computed, with every matrix completed and analysed again as
/// values. The folder rules and errors are the command's own.
THierarchy LoadHierarchy(const QString& path, QChar separator,
                         const EigenSolver& solver = AlglibEigenSolver);

/// The overall priorities P_i = sum_k a_ik W_k, summed in the synthesis report's order.
std::vector<long double> Synthesise(const std::vector<std::vector<long double>>& local,
                                    const std::vector<long double>& weights);

} // namespace kelm
