// SPDX-License-Identifier: MIT
#pragma once

// The group figures over plain values: aggregation of judgements and of priorities, each
// member's distance from the group, and Goepel's consensus indicator.

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/analysis/Types.h"

#include <optional>
#include <vector>

namespace kelm
{

/// One member's judgements at one node: the matrix completed by the file's rules where
/// known, with the missing pairs false in Known.
struct TJudgements {
    TReal2DArray Matrix;
    TJudgementMask Known;
};

/// Weights lambda_k >= 0 divided by their sum; equal weights when weights is empty. A
/// negative or non-finite weight, or a sum of 0, raises "Веса участников должны быть
/// неотрицательными и не все равны нулю".
std::vector<long double> NormaliseWeights(const std::vector<long double>& weights, int count);

/// AIJ (Aczél and Saaty): a^G_ij = prod_k (a^(k)_ij)^lambda_k over the members who gave the
/// judgement, their weights renormalised to sum 1; a pair no member (of positive weight)
/// gave stays missing. The lower cells are the reciprocals of the upper ones.
TJudgements AggregateJudgements(const std::vector<const TJudgements*>& members,
                                const std::vector<long double>& weights, int n);

/// AIP: the normalised prod_k (w^(k))^lambda_k (geometric) or sum_k lambda_k w^(k)
/// (arithmetic) of the members' priority vectors.
std::vector<long double> AggregatePriorities(const std::vector<std::vector<long double>>& members,
                                             const std::vector<long double>& weights,
                                             bool geometric);

/// GCOMPI = 2 / ((n - 1)(n - 2)) * sum_{i<j} ln^2(a_ij w_j / w_i) of a member's (completed)
/// matrix against the group's priorities; none for n < 3.
std::optional<long double> Gcompi(const TReal2DArray& member, const std::vector<long double>& group,
                                  int n);
/// Saaty's compatibility index (1 / n^2) sum_ij a_ij w_j / w_i; acceptable up to 1.1.
long double Compatibility(const TReal2DArray& member, const std::vector<long double>& group, int n);
constexpr long double CompatibilityLimit = 1.1L;

/// Goepel's AHP consensus indicator of the members' priority vectors (unweighted, M = 9).
struct TConsensus {
    /// S*: 0 (no consensus) to 1 (all alike).
    long double SStar = 1;
    /// Relative homogeneity S = (1 / D_beta - 1 / n) / (1 - 1 / n).
    long double S = 1;
    /// H_alpha: the mean Shannon entropy of the members' vectors.
    long double HAlpha = 0;
    /// H_gamma: the entropy of their mean.
    long double HGamma = 0;
    /// D_beta = exp(H_gamma - H_alpha).
    long double DBeta = 1;
};
/// One member (or n = 1) gives S* = S = 1.
TConsensus MeasureConsensus(const std::vector<std::vector<long double>>& members);

/// The words of a consensus S* (percent, upper bounds inclusive): up to 50 "очень низкое",
/// 62.5 "низкое", 75 "умеренное", 87.5 "высокое", else "очень высокое" (English: very low,
/// low, moderate, high, very high).
const char* ConsensusWords(long double sStar, bool english);

} // namespace kelm
