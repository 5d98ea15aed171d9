// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/Types.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <array>
#include <optional>
#include <vector>

namespace kelm
{

/// The priority methods compared side by side, in the order the reports list them.
enum class PriorityMethod { Eigenvector, GeometricMean, ColumnSums };
inline constexpr std::array<PriorityMethod, 3> PriorityMethods = {
    PriorityMethod::Eigenvector, PriorityMethod::GeometricMean, PriorityMethod::ColumnSums};

/// "eigenvector", "geometric_mean", "column_sums": the JSON names.
const char* MethodKey(PriorityMethod method);

/// One method's priorities with its consistency estimate and ranking.
struct TMethodResult {
    /// Normalised to sum 1.
    std::vector<long double> Priorities;
    /// The eigenvector method's lambda max; for the others mean_i (A w)_i / w_i.
    long double Lambda = 0;
    /// (Lambda - n) / (n - 1), 0 for n = 1.
    long double ConsistencyIndex = 0;
    /// Item numbers (from 1) in rank order, with the report's tie order (RankOrder).
    std::vector<int> Ranking;
    /// Whether Ranking differs from the eigenvector method's.
    bool RankingDiffers = false;
};

/// The three methods over one matrix; none of them when the eigen decomposition did not
/// converge (the figures of such a matrix are all left undefined).
struct TMethodsComparison {
    bool Converged = false;
    std::array<TMethodResult, 3> Methods;
    const TMethodResult& operator[](PriorityMethod m) const { return Methods[size_t(m)]; }
};

/// g_i = (prod_j a_ij)^(1/n), normalised to sum 1; the matrix is taken as it is.
std::vector<long double> GeometricMeanPriorities(const TReal2DArray& matrix, int order);
/// Each column divided by its sum, then the row means.
std::vector<long double> ColumnSumPriorities(const TReal2DArray& matrix, int order);
/// The lambda estimate mean_i (A w)_i / w_i of priorities w, at least the order for a
/// positive reciprocal matrix (AtLeastOrder).
long double LambdaEstimate(const TReal2DArray& matrix, int order,
                           const std::vector<long double>& priorities);

/// The three methods over an analysed matrix; the eigenvector method is the analysis itself.
TMethodsComparison CompareMethods(const TMatrixAnalysis& analysis);

/// The methods over every matrix of an analysed hierarchy, and the overall priorities
/// synthesised with each method's criteria weights and local priorities (rounded to double
/// as the hierarchy command stores them; the eigenvector's are the command's own).
struct THierarchyMethods {
    /// In the hierarchy's file order.
    std::vector<TMethodsComparison> Matrices;
    std::vector<TConsistency> Consistency;
    /// None for every method when some matrix did not converge.
    std::array<std::optional<std::vector<long double>>, 3> Overall;
    std::array<std::optional<std::vector<int>>, 3> OverallRanking;
};
THierarchyMethods CompareHierarchyMethods(const THierarchy& hierarchy);

} // namespace kelm
