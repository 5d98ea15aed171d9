// SPDX-License-Identifier: MIT
#include "kelm/insight/Methods.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/Plausibility.h"

#include <cmath>

namespace kelm
{

// Derives priorities from a judgement matrix in three ways and compares them. CompareMethods takes
// the eigenvector result from the finished analysis and works out the other two from the same
// matrix, each with its lambda, consistency index and ranking. CompareHierarchyMethods does this
// for each matrix and, when all have converged, combines them into overall priorities per method.
// It reads the criteria matrix first and then one objects matrix per criterion, in that order.
const char* MethodKey(PriorityMethod method)
{
    switch (method) {
    case PriorityMethod::Eigenvector:
        return "eigenvector";
    case PriorityMethod::GeometricMean:
        return "geometric_mean";
    case PriorityMethod::ColumnSums:
        return "column_sums";
    }
    return "";
}

namespace
{

std::vector<long double> Normalised(std::vector<long double> values)
{
    long double sum = 0;
    for (const long double v : values)
        sum += v;
    for (long double& v : values)
        v = Divide(v, sum);
    return values;
}

} // namespace

// Geometric mean of each row, scaled so that the means add up to 1. The cells must be positive for
// their logarithms to be finite. Rows (1, 4) and (1/4, 1) have means 2 and 1/2, hence priorities
// 0.8 and 0.2.
std::vector<long double> GeometricMeanPriorities(const TReal2DArray& matrix, int order)
{
    // Sums of logarithms: a row product of large judgements could leave the range.
    std::vector<long double> g(static_cast<size_t>(order));
    for (int i = 0; i < order; ++i) {
        long double logSum = 0;
        for (int j = 0; j < order; ++j)
            logSum += std::log(static_cast<long double>(matrix[size_t(i)][size_t(j)]));
        g[size_t(i)] = std::exp(logSum / order);
    }
    return Normalised(std::move(g));
}

// Each cell is taken as a share of its column, and a row's shares are averaged. For rows (1, 4)
// and (1/4, 1) the column sums are 1.25 and 5, so the first row gives (0.8 + 0.8) / 2 = 0.8. The
// shares of a column add up to 1, so the averages do too and need no scaling.
std::vector<long double> ColumnSumPriorities(const TReal2DArray& matrix, int order)
{
    std::vector<long double> columnSums(static_cast<size_t>(order), 0.0L);
    for (int i = 0; i < order; ++i)
        for (int j = 0; j < order; ++j)
            columnSums[size_t(j)] += matrix[size_t(i)][size_t(j)];
    std::vector<long double> w(static_cast<size_t>(order), 0.0L);
    for (int i = 0; i < order; ++i) {
        long double sum = 0;
        for (int j = 0; j < order; ++j)
            sum += Divide(matrix[size_t(i)][size_t(j)], columnSums[size_t(j)]);
        w[size_t(i)] = sum / order;
    }
    return w;
}

// Mean over the rows of (matrix * priorities)[i] / priorities[i]. With an exact eigenvector every
// ratio is the eigenvalue; other priorities give only an estimate. Rows (1, 4) and (1/4, 1) with
// 0.8 and 0.2 give 1.6 / 0.8 and 0.4 / 0.2, so 2.
long double LambdaEstimate(const TReal2DArray& matrix, int order,
                           const std::vector<long double>& priorities)
{
    long double total = 0;
    for (int i = 0; i < order; ++i) {
        long double product = 0;
        for (int j = 0; j < order; ++j)
            product += matrix[size_t(i)][size_t(j)] * priorities[size_t(j)];
        total += Divide(product, priorities[size_t(i)]);
    }
    return AtLeastOrder(total / order, matrix, order);
}

TMethodsComparison CompareMethods(const TMatrixAnalysis& analysis)
{
    TMethodsComparison comparison;
    comparison.Converged = analysis.Converged;
    // Only the flag is set in this case, so readers must test Converged before they use the
    // results.
    if (!analysis.Converged)
        return comparison;
    const int n = analysis.Order;
    TMethodResult& eigen = comparison.Methods[size_t(PriorityMethod::Eigenvector)];
    eigen.Priorities = analysis.Priorities;
    eigen.Lambda = analysis.LambdaMax;
    eigen.ConsistencyIndex = analysis.ConsistencyIndex;
    eigen.Ranking = analysis.Ranking;

    // Compares with eigen.Ranking, so the eigenvector's result has to be filled in before the
    // first call.
    const auto fill = [&](PriorityMethod method, std::vector<long double> priorities) {
        TMethodResult& result = comparison.Methods[size_t(method)];
        result.Lambda = LambdaEstimate(analysis.Matrix, n, priorities);
        result.ConsistencyIndex = ConsistencyIndexOf(result.Lambda, n);
        result.Ranking = RankOrder(priorities);
        result.RankingDiffers = result.Ranking != eigen.Ranking;
        // Moved last: the lambda and the ranking above still read the priorities.
        result.Priorities = std::move(priorities);
    };
    fill(PriorityMethod::GeometricMean, GeometricMeanPriorities(analysis.Matrix, n));
    fill(PriorityMethod::ColumnSums, ColumnSumPriorities(analysis.Matrix, n));
    return comparison;
}

THierarchyMethods CompareHierarchyMethods(const THierarchy& hierarchy)
{
    THierarchyMethods result;
    bool converged = hierarchy.Analysed;
    for (const THierarchyMatrix& matrix : hierarchy.Matrices) {
        result.Matrices.push_back(CompareMethods(matrix.Analysis));
        result.Consistency.push_back(MeasureConsistency(matrix.Analysis));
        converged = converged && matrix.Analysis.Converged;
    }
    // The results per matrix are kept, while Overall and OverallRanking stay without values for
    // every method.
    if (!converged)
        return result;

    const size_t criteria = hierarchy.CriteriaWeights.size();
    const size_t objects = hierarchy.LocalPriorities.size();
    for (const PriorityMethod method : PriorityMethods) {
        const size_t m = size_t(method);
        std::vector<long double> overall;
        if (method == PriorityMethod::Eigenvector) {
            // Taken over rather than computed again, so it is the very result the hierarchy holds.
            overall = hierarchy.Overall;
        } else {
            // The command stores priorities as doubles; the other methods' go the same way.
            std::vector<long double> weights(criteria);
            std::vector<std::vector<long double>> local(objects,
                                                        std::vector<long double>(criteria));
            const std::vector<long double>& w = result.Matrices[0].Methods[m].Priorities;
            for (size_t c = 0; c < criteria && c < w.size(); ++c)
                weights[c] = ToDouble(w[c]);
            // Matrix c + 1 fills column c of local. Where a matrix or a priority is missing, the
            // zeros set above remain.
            for (size_t c = 0; c < criteria && c + 1 < result.Matrices.size(); ++c) {
                const std::vector<long double>& p = result.Matrices[c + 1].Methods[m].Priorities;
                for (size_t i = 0; i < objects && i < p.size(); ++i)
                    local[i][c] = ToDouble(p[i]);
            }
            overall = Synthesise(local, weights);
        }
        result.OverallRanking[m] = RankOrder(overall);
        result.Overall[m] = std::move(overall);
    }
    return result;
}

} // namespace kelm
