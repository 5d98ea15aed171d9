// SPDX-License-Identifier: MIT
#pragma once

// Head to head: which criteria favour which of two objects, and by how much. Criterion c
// contributes W_c (a_Ac - a_Bc) to the gap between their overall priorities, so the
// contributions sum to P_A - P_B = sum_c W_c a_Ac - sum_c W_c a_Bc.

#include <vector>

namespace kelm
{

struct THeadToHeadRow {
    int Criterion = 0;
    long double Weight = 0;
    long double LocalA = 0;
    long double LocalB = 0;
    /// W_c (a_Ac - a_Bc).
    long double Contribution = 0;
    /// The object (A or B, from 1) the criterion favours: A when the contribution is above
    /// 0, B when it is below, 0 when it is 0.
    int Favours = 0;
};

struct THeadToHead {
    int A = 0;
    int B = 0;
    /// One row per criterion, criterion c at [c - 1].
    std::vector<THeadToHeadRow> Rows;
    /// P_A and P_B (the synthesis's sums) and the sum of the contributions, P_A - P_B.
    long double OverallA = 0;
    long double OverallB = 0;
    long double Difference = 0;
    /// The object ahead overall (A or B; 0 when the difference is 0).
    int Ahead = 0;
};

/// Objects a and b (from 1, may be the same) under the weights W (C) and local priorities a
/// (M rows of C). Sizes that disagree or objects out of range raise the range check error.
THeadToHead HeadToHead(const std::vector<long double>& weights,
                       const std::vector<std::vector<long double>>& local, int a, int b);

} // namespace kelm
