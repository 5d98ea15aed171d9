// SPDX-License-Identifier: MIT
#include "kelm/model/MatrixModel.h"

#include "kelm/analysis/MyResource.h"

#include <utility>

namespace kelm
{

// Ranks values and packs the figures of an eigenvalue analysis into one TMatrixAnalysis. RankOrder
// sorts value-index pairs, then reads them from the back and adds 1, so positions count from 1.
// AnalyseMatrix moves the solver's vectors out and ranks the moved priorities last.
std::vector<int> RankOrder(const std::vector<long double>& values)
{
    const int n = static_cast<int>(values.size());
    TRankItems items(values.size());
    for (int i = 0; i < n; ++i)
        items[size_t(i)] = TRankItem{static_cast<long double>(i), values[size_t(i)]};
    SortRankItems(0, n - 1, items);
    std::vector<int> order;
    order.reserve(values.size());
    for (int k = n - 1; k >= 0; --k)
        order.push_back(RankIndex(items[size_t(k)]) + 1);
    return order;
}

TMatrixAnalysis AnalyseMatrix(const TReal2DArray& completed, int order, const EigenSolver& solver)
{
    TEigenAnalysis eigen = AnalyseEigen(completed, order, solver, true);
    TPriorityResult& result = eigen.Result;

    TMatrixAnalysis analysis;
    analysis.Order = order;
    analysis.Matrix = completed;
    analysis.Reciprocal = IsReciprocal(completed, order);
    analysis.Converged = result.Converged;
    // Without convergence only Order, Matrix, Reciprocal and Converged are filled, so callers must
    // test Converged before indexing Priorities.
    if (!result.Converged)
        return analysis;
    analysis.EigenRe = std::move(eigen.EigenRe);
    analysis.EigenIm = std::move(eigen.EigenIm);
    analysis.EigenVectors = std::move(eigen.EigenVectors);
    analysis.PrincipalColumn = result.PrincipalColumn;
    analysis.LambdaMax = result.LambdaMax;
    analysis.Priorities = std::move(result.Priorities);
    analysis.ConsistencyIndex = result.ConsistencyIndex;
    // Order 15 still gets a ratio; from 16 on the field keeps its initial value.
    if (order < 16)
        analysis.ConsistencyRatio = result.ConsistencyRatio;
    analysis.Ranking = RankOrder(analysis.Priorities);
    return analysis;
}

} // namespace kelm
