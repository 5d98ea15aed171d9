// SPDX-License-Identifier: MIT
#include "kelm/analysis/MyResource.h"

#include <cmath>
#include <utility>

namespace kelm
{

void SortRankItems(int Lo, int Hi, TRankItems& Items)
{
    if (Hi < Lo)
        return;
    int i = Lo;
    int j = Hi;
    // Copied by value, since the swaps may move the item it came from.
    const long double x = Items[(Lo + Hi) / 2].Value;
    do {
        // Strict comparisons stop at values equal to the pivot, so equal items are swapped too:
        // two items of equal value change places.
        while (Items[i].Value < x)
            ++i;
        while (x < Items[j].Value)
            --j;
        if (i <= j) {
            std::swap(Items[i], Items[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (Lo < j)
        SortRankItems(Lo, j, Items);
    if (i < Hi)
        SortRankItems(i, Hi, Items);
}

int RankIndex(const TRankItem& item)
{
    return static_cast<int>(std::nearbyint(item.Index));
}

} // namespace kelm
