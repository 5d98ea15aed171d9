// SPDX-License-Identifier: MIT
#include "kelm/insight/MatrixAnalysis.h"

#include "kelm/analysis/MyResource.h"
#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"

#include <cmath>

namespace kelm
{

bool IsReciprocal(const TReal2DArray& matrix, int order)
{
    for (int i = 0; i < order; ++i) {
        if (matrix[size_t(i)][size_t(i)] != 1)
            return false;
        for (int j = i + 1; j < order; ++j) {
            const long double product = static_cast<long double>(matrix[size_t(i)][size_t(j)]) *
                                        matrix[size_t(j)][size_t(i)];
            if (!(std::fabs(product - 1) <= 1e-9L))
                return false;
        }
    }
    return true;
}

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
    TAnalysisState state;
    state.JudgementMatrix = completed;
    state.MatrixOrder = order;
    state.Solver = solver;
    const TPriorityResult result = ComputePriorities(state, true);

    TMatrixAnalysis analysis;
    analysis.Order = order;
    analysis.Matrix = completed;
    analysis.Reciprocal = IsReciprocal(completed, order);
    analysis.Converged = result.Converged;
    if (!result.Converged)
        return analysis;
    analysis.EigenRe = state.EigenRe;
    analysis.EigenIm = state.EigenIm;
    analysis.LambdaMax = result.LambdaMax;
    analysis.Priorities = result.Priorities;
    analysis.ConsistencyIndex = result.ConsistencyIndex;
    if (order < 16)
        analysis.ConsistencyRatio = result.ConsistencyRatio;
    analysis.Ranking = RankOrder(result.Priorities);
    return analysis;
}

TMatrixDocument AnalyseMatrixFile(const QString& path, const TMatrixFile& file,
                                  const EigenSolver& solver)
{
    TMatrixDocument document;
    document.File = path;
    document.Goal = file.Goal;
    document.Names = file.Names;
    document.Analysis = AnalyseMatrix(file.RawMatrix, file.Order, solver);
    return document;
}

TMatrixDocument LoadMatrix(const QString& path, QChar separator, const EigenSolver& solver)
{
    TMatrixFile file = ReadMatrixFile(path, SeparatorByte(separator));
    CompleteJudgementMatrix(file.RawMatrix, file.Order);
    return AnalyseMatrixFile(path, file, solver);
}

} // namespace kelm
