// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/Types.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <array>
#include <optional>

namespace kelm
{

/// Random indices of other published tables, for comparing CR across tools; none where the
/// table has no entry for the order. Orders 1 and 2 are consistent by construction: their
/// index is 0 in every table that starts at order 3, as in the program's own table.
/// Saaty 2005: orders 3 to 15.
std::optional<long double> RandomIndexSaaty2005(int order);
/// Donegan and Dodd 1991: orders 3 to 20, then 25 to 100 in steps, linearly interpolated
/// between the points; none beyond 100.
std::optional<long double> RandomIndexDoneganDodd(int order);
/// Alonso and Lamata 2006: orders 3 to 15 from their table, (1.7699 n - 4.3513) / (n - 1)
/// beyond.
std::optional<long double> RandomIndexAlonsoLamata(int order);

/// Saaty's recommended CR limit: 0.05 (n = 3), 0.08 (n = 4), 0.10 (n >= 5); none below 3.
std::optional<long double> SaatyCrThreshold(int order);
/// The geometric consistency index's limit: 0.31 (n = 3), 0.35 (n = 4), 0.37 (n > 4).
std::optional<long double> GciThreshold(int order);

/// The value of the judgement of item i against item j read from the upper cell: a_ij for
/// i < j, 1 / a_ji for i > j, 1 on the diagonal. A matrix that is not reciprocal is read
/// through its upper cells wherever a formula needs one value per pair.
long double PairJudgement(const TReal2DArray& matrix, int i, int j);

/// GCI = 2 / ((n - 1)(n - 2)) * sum_{i<j} ln^2(a_ij g_j / g_i), g the geometric-mean
/// priorities; none below order 3.
std::optional<long double> GeometricConsistencyIndex(const TReal2DArray& matrix, int order);

/// Koczkodaj's index: the largest over triads i < j < k of
/// 1 - min(a_ik / (a_ij a_jk), a_ij a_jk / a_ik), with its triad (0-based; the first in
/// lexicographic order among values equal within 1e-9 relative).
struct TKoczkodaj {
    long double Index = 0;
    std::array<int, 3> Triad{};
};
std::optional<TKoczkodaj> KoczkodajIndex(const TReal2DArray& matrix, int order);

/// Every consistency measure of one analysed matrix; none where undefined (orders 1 and 2
/// for the Alonso-Lamata figures, GCI and Koczkodaj; every figure of a matrix whose
/// decomposition did not converge).
struct TConsistency {
    std::optional<long double> LambdaMax;
    std::optional<long double> ConsistencyIndex;
    /// CR with the program's random-index table, as the reports (none above order 15).
    std::optional<long double> ConsistencyRatio;
    std::optional<long double> CrSaaty2005;
    std::optional<long double> CrDoneganDodd;
    std::optional<long double> CrAlonsoLamata;
    std::optional<long double> SaatyCrThreshold;
    /// n + 0.1 (1.7699 n - 4.3513): the largest acceptable lambda max.
    std::optional<long double> AlonsoLamataThreshold;
    /// (lambda max - n) / (1.7699 n - 4.3513).
    std::optional<long double> AlonsoLamataCr;
    std::optional<bool> AlonsoLamataAcceptable;
    std::optional<long double> Gci;
    std::optional<long double> GciThreshold;
    std::optional<bool> GciAcceptable;
    std::optional<long double> Koczkodaj;
    /// Item numbers from 1.
    std::optional<std::array<int, 3>> KoczkodajTriad;
};

TConsistency MeasureConsistency(const TMatrixAnalysis& analysis);

} // namespace kelm
