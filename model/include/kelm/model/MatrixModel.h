// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/analysis/Plausibility.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelm
{

/// The eigen analysis of one completed matrix as the reports compute it, kept as values.
struct TMatrixAnalysis {
    int Order = 0;
    /// The completed matrix, row by row.
    TReal2DArray Matrix;
    /// Every a_ij * a_ji within 1e-9 of 1 and every a_ii = 1.
    bool Reciprocal = true;
    bool Converged = false;
    /// The eigenvalues as the decomposition returns them (set when converged).
    TReal1DArray EigenRe;
    TReal1DArray EigenIm;
    /// The right eigenvectors as columns, as the decomposition returns them (set when
    /// converged); column PrincipalColumn is the principal vector.
    TReal2DArray EigenVectors;
    int PrincipalColumn = 0;
    /// The principal eigenvalue: at least the order for a positive reciprocal matrix
    /// (AtLeastOrder), where EigenRe keeps the decomposition's own figure.
    long double LambdaMax = 0;
    std::vector<long double> Priorities;
    long double ConsistencyIndex = 0;
    /// CR with the report's random-index table; none above order 15 (the report prints none).
    std::optional<long double> ConsistencyRatio;
    /// Item numbers (from 1) in the order of the report's ranking lines: the rank sort with
    /// its tie order, read from the highest value.
    std::vector<int> Ranking;
};

/// How far a matrix got: each stage holds the values of those before it.
enum class TMatrixStage {
    None,      ///< nothing read (the file could not be opened or its order line is bad)
    Order,     ///< Order holds the order line's value (the rows could not be read)
    Read,      ///< Order, Fields, Goal and Names hold the file's
    Completed, ///< Completed holds the completed matrix
    Analysed,  ///< Analysis holds its eigen analysis (converged or not)
};

/// One matrix file as loaded and analysed.
struct TMatrixModel {
    /// The path as given.
    QString Path;
    int Order = 0;
    /// The file's fields as read, before completion (0 for an empty field or a missing one).
    TReal2DArray Fields;
    TReal2DArray Completed;
    QString Goal;
    QStringList Names;
    TMatrixAnalysis Analysis;
    TMatrixStage Stage = TMatrixStage::None;
    /// Read by a loading that accepts missing judgements, where the file has some: which
    /// judgements it gives, and the completion that Completed holds (its method, the method's
    /// own priorities and lambda max). Empty and none otherwise. The analysis is that of the
    /// completion, so its CR is approximate.
    TJudgementMask Known;
    std::optional<TCompletion> Completion;

    bool Incomplete() const { return Completion.has_value(); }
};

/// Item numbers (from 1) of values in the order of the ranking lines: sorted with
/// SortRankItems and read from the last.
std::vector<int> RankOrder(const std::vector<long double>& values);

/// Analyses a completed matrix with the analysis module's pure entry point (the solver
/// given, the program's by default). Errors are those of the analysis; a non-finite figure
/// raises the arithmetic error of its kind.
TMatrixAnalysis AnalyseMatrix(const TReal2DArray& completed, int order,
                              const EigenSolver& solver = AlglibEigenSolver);

} // namespace kelm
