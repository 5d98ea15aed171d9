// SPDX-License-Identifier: MIT
#include "kelm/insight/HeadToHead.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/model/Tree.h"

namespace kelm
{

namespace
{

// Explains why one object outranks another by splitting the difference of their overall priorities
// into one contribution for each criterion. Objects and criteria are numbered from 1, which leaves
// 0 free to mean that neither object is favoured.
int Favoured(long double difference, int a, int b)
{
    return difference > 0 ? a : difference < 0 ? b : 0;
}

} // namespace

THeadToHead HeadToHead(const std::vector<long double>& weights,
                       const std::vector<std::vector<long double>>& local, int a, int b)
{
    const auto inRange = [&](int object) { return object >= 1 && size_t(object) <= local.size(); };
    if (!inRange(a) || !inRange(b))
        Raise(PlatformError::RangeCheck);
    const std::vector<long double>& rowA = local[size_t(a - 1)];
    const std::vector<long double>& rowB = local[size_t(b - 1)];
    // Both rows need one local priority for each weight, because the loop below indexes all three
    // vectors with the same c.
    if (rowA.size() != weights.size() || rowB.size() != weights.size())
        Raise(PlatformError::RangeCheck);

    THeadToHead result;
    result.A = a;
    result.B = b;
    for (size_t c = 0; c < weights.size(); ++c) {
        THeadToHeadRow row;
        row.Criterion = int(c + 1);
        row.Weight = weights[c];
        row.LocalA = rowA[c];
        row.LocalB = rowB[c];
        // With a weight of 0.6 and local priorities 0.5 and 0.3 the contribution is 0.6 · 0.2 =
        // 0.12, in favour of a.
        row.Contribution = Finite(weights[c] * (rowA[c] - rowB[c]));
        if (row.Contribution == 0)
            row.Contribution = 0; // never "-0"
        row.Favours = Favoured(row.Contribution, a, b);
        result.Difference += row.Contribution;
        result.Rows.push_back(row);
    }
    // The order of the two rows decides which total is which: index 0 belongs to a, index 1 to b.
    const std::vector<long double> overall = Synthesise({rowA, rowB}, weights);
    result.OverallA = Finite(overall[0]);
    result.OverallB = Finite(overall[1]);
    result.Difference = Finite(result.Difference);
    if (result.Difference == 0)
        result.Difference = 0;
    result.Ahead = Favoured(result.Difference, a, b);
    return result;
}

} // namespace kelm
