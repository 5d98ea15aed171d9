// SPDX-License-Identifier: MIT
#include "kelm/analysis/MyResource.h"

#include <QTest>

using kelm::TRankItem;
using kelm::TRankItems;

namespace
{

/// Items as the users write them: Index = position, Value = value number i.
TRankItems Fill(const QList<double>& values)
{
    TRankItems items;
    // The cast is required: braces refuse to narrow an int variable to long double.
    for (int i = 0; i < values.size(); ++i)
        items.push_back(TRankItem{static_cast<long double>(i), values[i]});
    return items;
}

/// The positions of the items as rounded by the readers of a ranking.
QList<int> Positions(const TRankItems& items)
{
    QList<int> positions;
    for (const auto& item : items)
        positions << kelm::RankIndex(item);
    return positions;
}

} // namespace

// A slot ending in _data feeds its rows to the slot of the same name without the suffix, which
// QTest runs once for each row.
class RankSortTest : public QObject
{
    Q_OBJECT

private slots:
    void sortsWholeArray_data();
    void sortsWholeArray();
    void touchesOnlyTheRange();
    void emptyRangeReadsNothing();
    void rankIndexRoundsToNearest_data();
    void rankIndexRoundsToNearest();
};

void RankSortTest::sortsWholeArray_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<int>>("order");

    QTest::newRow("two distinct") << QList<double>{2, 1} << QList<int>{1, 0};
    // A stable sort would give 0, 1 here: the expected orders fix how ties come out, not just that
    // the values ascend.
    QTest::newRow("two equal") << QList<double>{5, 5} << QList<int>{1, 0};
    QTest::newRow("three equal") << QList<double>{5, 5, 5} << QList<int>{2, 1, 0};
    QTest::newRow("four equal") << QList<double>{7, 7, 7, 7} << QList<int>{2, 3, 0, 1};
    QTest::newRow("ties among distinct")
        << QList<double>{0.2, 0.5, 0.2, 0.1} << QList<int>{3, 2, 0, 1};
    // Here the equal items 2 and 3 keep their order, while those of "two equal" change places, so
    // neither a stable sort nor one that simply reverses ties passes all the rows.
    QTest::newRow("ties split by the lower middle pivot")
        << QList<double>{0, 2, 1, 1} << QList<int>{0, 2, 3, 1};
    QTest::newRow("negative ties") << QList<double>{3.1, -0.05, -0.05} << QList<int>{2, 1, 0};
    QTest::newRow("one item") << QList<double>{4} << QList<int>{0};
    QTest::newRow("already ascending stays")
        << QList<double>{-2, 0, 0.5, 1, 3} << QList<int>{0, 1, 2, 3, 4};
    // 1e-300 must land after 0; a comparison with a tolerance could take the two as equal.
    QTest::newRow("distinct, negatives and zero")
        << QList<double>{0.7, -1, 0, 3.5, -0.25, 2, 1e-300} << QList<int>{1, 4, 2, 6, 0, 5, 3};
    QTest::newRow("descending") << QList<double>{9, 8, 7, 6, 5, 4, 3, 2, 1}
                                << QList<int>{8, 7, 6, 5, 4, 3, 2, 1, 0};
}

void RankSortTest::sortsWholeArray()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<int>, order);

    TRankItems items = Fill(values);
    // Both bounds are inclusive, hence the size less one.
    kelm::SortRankItems(0, static_cast<int>(items.size()) - 1, items);

    QCOMPARE(Positions(items), order);
    // The item now at k started at order[k], so it must still carry that value: for 2, 1 the first
    // item came from position 1 and holds 1. This catches an Index moved without its Value.
    for (std::size_t k = 0; k < items.size(); ++k)
        QCOMPARE(static_cast<double>(items[k].Value), values[order[static_cast<int>(k)]]);
}

void RankSortTest::touchesOnlyTheRange()
{
    // Sorting the whole array would give 4, 3, 2, 1, 0, so the 9 and the -5 show at once whether a
    // bound is overstepped.
    TRankItems items = Fill({9, 3, 2, 1, -5});
    kelm::SortRankItems(1, 3, items);
    QCOMPARE(Positions(items), (QList<int>{0, 3, 2, 1, 4}));
}

void RankSortTest::emptyRangeReadsNothing()
{
    TRankItems none;
    kelm::SortRankItems(0, -1, none);
    QVERIFY(none.empty());

    // The pair is descending, so that sorting it despite the empty range would show as 1, 0.
    TRankItems items = Fill({2, 1});
    kelm::SortRankItems(1, 0, items);
    QCOMPARE(Positions(items), (QList<int>{0, 1}));
}

void RankSortTest::rankIndexRoundsToNearest_data()
{
    QTest::addColumn<double>("index");
    QTest::addColumn<int>("position");

    QTest::newRow("whole") << 7.0 << 7;
    // Truncation would give 2 here.
    QTest::newRow("just below") << 2.9999999 << 3;
    // Rounding halves away from zero would give 3 here but also 4 for 3.5, so it takes both rows
    // to tell the rules apart.
    QTest::newRow("half to even, down") << 2.5 << 2;
    QTest::newRow("half to even, up") << 3.5 << 4;
}

void RankSortTest::rankIndexRoundsToNearest()
{
    QFETCH(double, index);
    QFETCH(int, position);
    QCOMPARE(kelm::RankIndex(TRankItem{index, 0}), position);
}

QTEST_GUILESS_MAIN(RankSortTest)
#include "tst_ranksort.moc"
