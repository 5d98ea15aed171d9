// SPDX-License-Identifier: MIT
#include "kelm/insight/GroupMath.h"

#include "kelm/analysis/Arithmetic.h"

#include <cmath>
#include <cstddef>
#include <numeric>
#include <stdexcept>

namespace kelm
{

namespace
{

// Combines the opinions of several members into one group result and measures how well they agree.
// Judgement matrices merge cell by cell through a weighted geometric mean, while finished priority
// vectors merge through a weighted sum or product that is then rescaled to total one. Two indices
// compare one member's matrix with the group's priorities, and an entropy-based consensus over the
// priority vectors can be turned into words. The functions share no state, and weights are matched
// to members by position. Entropy skips zero entries because 0 · log 0 would give NaN.
long double Entropy(const std::vector<long double>& p)
{
    long double h = 0;
    for (const long double x : p)
        if (x > 0)
            h -= x * std::log(x);
    return h;
}

std::vector<long double> SumToOne(std::vector<long double> v)
{
    const long double sum = std::accumulate(v.begin(), v.end(), 0.0L);
    for (long double& x : v)
        x = Finite(Divide(x, sum));
    return v;
}

} // namespace

std::vector<long double> NormaliseWeights(const std::vector<long double>& weights, int count)
{
    // An empty list means equal weights: a count of 4 gives four entries of 0.25, and a count of
    // zero or less gives an empty vector.
    if (weights.empty())
        return std::vector<long double>(std::size_t(std::max(count, 0)),
                                        count > 0 ? 1.0L / count : 0.0L);
    long double sum = 0;
    bool valid = true;
    for (const long double w : weights) {
        valid = valid && w >= 0 && std::isfinite(w);
        sum += w;
    }
    // The negated comparison also rejects a NaN sum, and the last test catches finite weights
    // whose sum overflows.
    if (!valid || !(sum > 0) || !std::isfinite(sum))
        throw std::runtime_error(
            "Веса участников должны быть неотрицательными и не все равны нулю");
    std::vector<long double> normalised(weights.size());
    for (std::size_t k = 0; k < weights.size(); ++k)
        normalised[k] = weights[k] / sum;
    return normalised;
}

TJudgements AggregateJudgements(const std::vector<const TJudgements*>& members,
                                const std::vector<long double>& weights, int n)
{
    const std::size_t size = std::size_t(std::max(n, 0));
    TJudgements group;
    group.Matrix.assign(size, TReal1DArray(size, 1.0));
    group.Known = FullMask(n);
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = i + 1; j < size; ++j) {
            long double logSum = 0;
            long double weightSum = 0;
            // Only members who judged this pair take part, and dividing by their own weight total
            // rescales the mean. With weights 0.5, 0.25 and 0.25, values 2 and 16 and the third
            // member silent, the result is 2^((0.5 · 1 + 0.25 · 4) / 0.75) = 4.
            for (std::size_t k = 0; k < members.size(); ++k)
                if (members[k]->Known[i][j] && weights[k] > 0) {
                    logSum +=
                        weights[k] * std::log(static_cast<long double>(members[k]->Matrix[i][j]));
                    weightSum += weights[k];
                }
            if (weightSum > 0) {
                const long double value = Finite(std::exp(logSum / weightSum));
                group.Matrix[i][j] = ToDouble(value);
                group.Matrix[j][i] = ToDouble(Divide(1, value));
            } else {
                // The zeros are fillers; the cleared Known flags, set in both halves, mark the
                // pair as missing.
                group.Matrix[i][j] = group.Matrix[j][i] = 0;
                group.Known[i][j] = group.Known[j][i] = false;
            }
        }
    return group;
}

std::vector<long double> AggregatePriorities(const std::vector<std::vector<long double>>& members,
                                             const std::vector<long double>& weights,
                                             bool geometric)
{
    if (members.empty())
        return {};
    const std::size_t n = members.front().size();
    std::vector<long double> result(n, 0.0L);
    for (std::size_t i = 0; i < n; ++i) {
        long double sum = 0;
        for (std::size_t k = 0; k < members.size(); ++k) {
            // A zero weight must be skipped before the logarithm: with a zero priority, 0 · log 0
            // would turn the whole sum into NaN.
            if (weights[k] == 0)
                continue;
            sum += geometric ? weights[k] * std::log(members[k][i]) : weights[k] * members[k][i];
        }
        result[i] = geometric ? std::exp(sum) : sum;
    }
    return SumToOne(std::move(result));
}

std::optional<long double> Gcompi(const TReal2DArray& member, const std::vector<long double>& group,
                                  int n)
{
    // The divisor (n - 1)(n - 2) below is zero for orders 1 and 2, so the index exists only from
    // order 3.
    if (n < 3)
        return std::nullopt;
    long double sum = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            // The logarithm is zero when the judgement equals the ratio group[i] / group[j], so
            // the squares grow with disagreement in either direction.
            const long double e = std::log(member[std::size_t(i)][std::size_t(j)] *
                                           group[std::size_t(j)] / group[std::size_t(i)]);
            sum += e * e;
        }
    return Finite(2.0L * sum / ((n - 1.0L) * (n - 2.0L)));
}

long double Compatibility(const TReal2DArray& member, const std::vector<long double>& group, int n)
{
    long double sum = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            sum += member[std::size_t(i)][std::size_t(j)] * group[std::size_t(j)] /
                   group[std::size_t(i)];
    // Full agreement makes each product 1 and the mean 1. For n = 2, judgements 2 and 0.5 against
    // equal group priorities give (1 + 2 + 0.5 + 1) / 4 = 1.125.
    return Finite(sum / (static_cast<long double>(n) * n));
}

TConsensus MeasureConsensus(const std::vector<std::vector<long double>>& members)
{
    TConsensus c;
    if (members.empty())
        return c;
    const std::size_t n = members.front().size();
    std::vector<long double> mean(n, 0.0L);
    long double hAlpha = 0;
    for (const auto& w : members) {
        hAlpha += Entropy(w);
        for (std::size_t i = 0; i < n; ++i)
            mean[i] += w[i] / members.size();
    }
    c.HAlpha = hAlpha / members.size();
    c.HGamma = Entropy(mean);
    c.DBeta = std::exp(c.HGamma - c.HAlpha);
    // One member cannot disagree with anybody, and for n = 1 the divisor 1 - 1 / n below would be
    // zero.
    if (members.size() < 2 || n < 2) {
        c.SStar = c.S = 1;
        return c;
    }
    constexpr long double M = 9;
    const long double nn = static_cast<long double>(n);
    // These are the shares of a vector with one item M times as heavy as each of the others. For n
    // = 3 they are 9/11, 1/11 and 1/11, which total one.
    const long double big = M / (nn + M - 1);
    const long double small = 1 / (nn + M - 1);
    const long double hMin = -big * std::log(big) - (nn - 1) * small * std::log(small);
    const long double cor = std::exp(hMin) / nn;
    // Identical members give DBeta = 1 and so 1 on both scales. S falls to 0 at DBeta = n, but
    // SStar reaches 0 earlier, at 1 / DBeta = cor, and goes negative beyond it.
    c.SStar = (1 / c.DBeta - cor) / (1 - cor);
    c.S = (1 / c.DBeta - 1 / nn) / (1 - 1 / nn);
    return c;
}

const char* ConsensusWords(long double sStar, bool english)
{
    // Upper bounds are inclusive, so 0.75 is still "moderate"; negative values land in the lowest
    // band.
    const long double percent = sStar * 100;
    if (percent <= 50)
        return english ? "very low" : "очень низкое";
    if (percent <= 62.5L)
        return english ? "low" : "низкое";
    if (percent <= 75)
        return english ? "moderate" : "умеренное";
    if (percent <= 87.5L)
        return english ? "high" : "высокое";
    return english ? "very high" : "очень высокое";
}

} // namespace kelm
