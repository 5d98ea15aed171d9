// SPDX-License-Identifier: MIT
#include "kelm/insight/Consistency.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/insight/Methods.h"

#include "Ties.h"

#include <cmath>
#include <iterator>

namespace kelm
{

namespace
{

// Entry 0 belongs to order 3, so the thirteen values cover orders 3 to 15.
constexpr long double Saaty2005[] = {0.52L, 0.89L, 1.11L, 1.25L, 1.35L, 1.40L, 1.45L,
                                     1.49L, 1.52L, 1.54L, 1.56L, 1.58L, 1.59L};
// Eighteen values for orders 3 to 20; larger orders use the points below.
constexpr long double DoneganDodd[] = {0.4914L, 0.8286L, 1.0591L, 1.1797L, 1.2519L, 1.3171L,
                                       1.3733L, 1.4055L, 1.4213L, 1.4497L, 1.4643L, 1.4822L,
                                       1.4969L, 1.5078L, 1.5153L, 1.5262L, 1.5313L, 1.5371L};
/// The table's points beyond order 20, with order 20 as the first.
struct TPoint {
    int Order;
    long double Index;
};
constexpr TPoint DoneganDoddPoints[] = {{20, 1.5371L}, {25, 1.5619L}, {30, 1.5772L}, {40, 1.5976L},
                                        {50, 1.6102L}, {60, 1.6178L}, {70, 1.6237L}, {80, 1.6277L},
                                        {90, 1.6213L}, {100, 1.6339L}};
// Orders 3 to 15, again from entry 0; beyond them the regression takes over.
constexpr long double AlonsoLamata[] = {0.5247L, 0.8816L, 1.1086L, 1.2479L, 1.3417L,
                                        1.4057L, 1.4499L, 1.4854L, 1.5140L, 1.5365L,
                                        1.5551L, 1.5713L, 1.5838L};

/// 1.7699 n - 4.3513: the Alonso-Lamata regression of lambda max - n on random matrices.
long double AlonsoLamataSpread(int n)
{
    // The value is negative at n = 2 (3.5398 - 4.3513), so callers use it as a divisor only from
    // order 3, where it is 0.9584.
    return 1.7699L * n - 4.3513L;
}

std::optional<long double> RatioWith(std::optional<long double> index, long double ci, int n)
{
    // This test must come before the one on index: the tables have no entry for orders 1 and 2,
    // yet a ratio of 0 is wanted there, not none.
    if (n <= 2)
        return 0.0L;
    if (!index)
        return std::nullopt;
    return Divide(ci, *index);
}

} // namespace

std::optional<long double> RandomIndexSaaty2005(int order)
{
    if (order < 3 || order > 15)
        return std::nullopt;
    return Saaty2005[order - 3];
}

std::optional<long double> RandomIndexDoneganDodd(int order)
{
    if (order < 3 || order > 100)
        return std::nullopt;
    if (order <= 20)
        return DoneganDodd[order - 3];
    // Linear interpolation between the neighbouring points. Order 22 lies between 20 and 25:
    // 1.5371 + 0.0248 * 2 / 5 = 1.54702. The order is at most 100 here, so a segment is found
    // before the loop ends.
    for (size_t k = 1; k < std::size(DoneganDoddPoints); ++k) {
        const TPoint& low = DoneganDoddPoints[k - 1];
        const TPoint& high = DoneganDoddPoints[k];
        if (order <= high.Order)
            return low.Index + (high.Index - low.Index) * (order - low.Order) /
                                   static_cast<long double>(high.Order - low.Order);
    }
    return std::nullopt;
}

std::optional<long double> RandomIndexAlonsoLamata(int order)
{
    if (order < 3)
        return std::nullopt;
    if (order <= 15)
        return AlonsoLamata[order - 3];
    // The regression estimates lambda max - n, and dividing by n - 1 turns that into an index.
    // Order 16 gives 23.9671 / 15, about 1.5978.
    return AlonsoLamataSpread(order) / (order - 1);
}

std::optional<long double> SaatyCrThreshold(int order)
{
    if (order < 3)
        return std::nullopt;
    if (order == 3)
        return 0.05L;
    if (order == 4)
        return 0.08L;
    return 0.10L;
}

std::optional<long double> GciThreshold(int order)
{
    if (order < 3)
        return std::nullopt;
    if (order == 3)
        return 0.31L;
    if (order == 4)
        return 0.35L;
    return 0.37L;
}

// Only the upper triangle is read. A cell below the diagonal is the reciprocal of its mirror cell,
// so the rounding of a stored lower cell does not enter the result.
long double PairJudgement(const TReal2DArray& matrix, int i, int j)
{
    if (i < j)
        return matrix[size_t(i)][size_t(j)];
    if (i > j)
        return Divide(1, matrix[size_t(j)][size_t(i)]);
    return 1;
}

std::optional<long double> GeometricConsistencyIndex(const TReal2DArray& matrix, int order)
{
    // The divisor (n - 1)(n - 2) below would be 0 for orders 1 and 2.
    if (order < 3)
        return std::nullopt;
    const std::vector<long double> g = GeometricMeanPriorities(matrix, order);
    long double sum = 0;
    for (int i = 0; i < order; ++i)
        for (int j = i + 1; j < order; ++j) {
            // The logarithm of how far a judgement departs from the ratio of the geometric mean
            // priorities, 0 where they agree. With a12 = a23 = 2 and a13 = 8 each of the three
            // logarithms is ln 2 / 3 in size, so the index is 2 * 0.1601 / 2, about 0.160.
            const long double e =
                std::log(matrix[size_t(i)][size_t(j)] * Divide(g[size_t(j)], g[size_t(i)]));
            sum += e * e;
        }
    return 2 * sum / (static_cast<long double>(order - 1) * (order - 2));
}

std::optional<TKoczkodaj> KoczkodajIndex(const TReal2DArray& matrix, int order)
{
    if (order < 3)
        return std::nullopt;
    std::optional<TKoczkodaj> best;
    for (int i = 0; i < order; ++i)
        for (int j = i + 1; j < order; ++j)
            for (int k = j + 1; k < order; ++k) {
                // Compares the direct judgement with the path through j. The cast makes the
                // product long double, so it is not rounded to a double first.
                const long double ratio =
                    Divide(matrix[size_t(i)][size_t(k)],
                           static_cast<long double>(matrix[size_t(i)][size_t(j)]) *
                               matrix[size_t(j)][size_t(k)]);
                // Taking the smaller of the ratio and its reciprocal treats errors in both
                // directions alike. For 2, 2 and 8 the ratio is 8 / 4 = 2, and the index is 1 -
                // 0.5 = 0.5.
                const long double index = 1 - std::fmin(ratio, Divide(1, ratio));
                // A later triad must be clearly worse to replace the best so far, so among ties
                // the first in i, j, k order stays.
                if (!best || ClearlyBelow(best->Index, index))
                    best = TKoczkodaj{index, {i, j, k}};
            }
    return best;
}

TConsistency MeasureConsistency(const TMatrixAnalysis& analysis)
{
    TConsistency c;
    // Without convergence all figures keep their defaults, even those that need only the matrix.
    if (!analysis.Converged)
        return c;
    const int n = analysis.Order;
    const long double lambda = analysis.LambdaMax;
    const long double ci = analysis.ConsistencyIndex;
    c.LambdaMax = lambda;
    c.ConsistencyIndex = ci;
    c.ConsistencyRatio = analysis.ConsistencyRatio;
    c.CrSaaty2005 = RatioWith(RandomIndexSaaty2005(n), ci, n);
    c.CrDoneganDodd = RatioWith(RandomIndexDoneganDodd(n), ci, n);
    c.SaatyCrThreshold = SaatyCrThreshold(n);
    if (n >= 3) {
        // The index exists for every order from 3, so it is dereferenced without a test.
        c.CrAlonsoLamata = Divide(ci, *RandomIndexAlonsoLamata(n));
        const long double spread = AlonsoLamataSpread(n);
        // The limit allows a tenth of the random spread: for n = 3 it is 3 + 0.09584 = 3.09584.
        c.AlonsoLamataThreshold = n + 0.1L * spread;
        c.AlonsoLamataCr = Divide(lambda - n, spread);
        c.AlonsoLamataAcceptable = lambda <= *c.AlonsoLamataThreshold;
        c.Gci = GeometricConsistencyIndex(analysis.Matrix, n);
        c.GciThreshold = GciThreshold(n);
        c.GciAcceptable = *c.Gci <= *c.GciThreshold;
        if (const std::optional<TKoczkodaj> k = KoczkodajIndex(analysis.Matrix, n)) {
            c.Koczkodaj = k->Index;
            // The triad is found with indices from 0 and reported with item numbers from 1.
            c.KoczkodajTriad =
                std::array<int, 3>{k->Triad[0] + 1, k->Triad[1] + 1, k->Triad[2] + 1};
        }
    }
    return c;
}

} // namespace kelm
