// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

namespace kelm
{

/// A value together with the position it was taken from. Index holds a whole number and is
/// read back by rounding to the nearest integer.
struct TRankItem {
    long double Index = 0;
    long double Value = 0;
};

using TRankItems = std::vector<TRankItem>;

/// Sorts Items[Lo..Hi] ascending by Value with the middle-pivot partition-exchange sort
/// whose exact steps fix the order of equal values (the ranking reports show that order).
void SortRankItems(int Lo, int Hi, TRankItems& Items);

/// The rounded Index of an item, as the readers of a ranking take it.
int RankIndex(const TRankItem& item);

} // namespace kelm
