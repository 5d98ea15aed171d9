// SPDX-License-Identifier: MIT
// The synthesis report on hand-made weights: overall priorities, ranking, column layout.
#include "LinesHost.h"
#include "kelm/reports/Commands.h"

#include <QTest>

using kelm::LinesHost;
using kelm::TCommandState;

namespace
{

/// A state as the hierarchy command leaves it before the synthesis: criteria holds the C
/// criteria priorities and lambda max, objects the M rows of priorities and the lambda row.
TCommandState Prepared(const std::vector<double>& criteria,
                       const std::vector<std::vector<double>>& objects)
{
    // The last element of criteria, and the last row of objects, is lambda rather than a priority,
    // so each count is the size less one: {0.5, 0.3, 0.2, 3.0} gives three criteria. Both vectors
    // need at least that last entry, since an empty one would make the count -1.
    TCommandState state;
    state.CriteriaCount = static_cast<int>(criteria.size()) - 1;
    state.ObjectCount = static_cast<int>(objects.size()) - 1;
    state.MatrixOrder = state.ObjectCount;
    state.CriteriaNameCount = state.CriteriaCount;
    state.CriteriaWeights = criteria;
    state.ObjectWeights = objects;
    // The names form one flat list: the goal at index 0, criteria at 1 to C, then objects from C +
    // 1. With three criteria, object 1 sits at index 4. The two loops must stay in this order for
    // the closing lists of names to come out right.
    state.ItemNames = QStringList{QStringLiteral("Цель")};
    for (int c = 1; c <= state.CriteriaCount; ++c)
        state.ItemNames.append(QStringLiteral("Критерий %1").arg(c));
    for (int i = 1; i <= state.ObjectCount; ++i)
        state.ItemNames.append(QStringLiteral("Объект %1").arg(i));
    return state;
}

// Takes the state by non-const reference because the report leaves its sorted ranking there, which
// workedExample reads afterwards.
QStringList Synthesis(TCommandState& state, QChar separator = QLatin1Char('.'))
{
    // A fresh host per call keeps the pane to this one report, so the fixed line indexes in the
    // tests hold. The separator has to be set before the report is written.
    LinesHost host;
    host.Separator = separator;
    kelm::WriteHierarchySynthesis(state, host, host.Style());
    return host.Pane;
}

// Joins piece with %1 replaced by each number of the inclusive range; from greater than to gives
// an empty string. The padding inside piece is fixed, so a two-digit number makes its column one
// character wider.
QString Repeat(const QString& piece, int from, int to)
{
    QString text;
    for (int k = from; k <= to; ++k)
        text += piece.arg(k);
    return text;
}

/// The line that follows the first line equal to heading.
QString LineAfter(const QStringList& pane, const QString& heading, int offset = 1)
{
    // A missing heading or a position past the end yields "<missing>", so the comparison fails
    // with readable text instead of indexing out of bounds. Only the upper end is checked, so
    // offset must not be negative.
    const qsizetype at = pane.indexOf(heading);
    return at < 0 || at + offset >= pane.size() ? QStringLiteral("<missing>") : pane[at + offset];
}

} // namespace

// Each slot builds its own state and host, so the tests share nothing and can run singly or in any
// order.
class TestHierarchySynthesis : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void decimalSeparator();
    void equalPrioritiesRankInReverseSortOrder();
    void sixteenOrMoreCriteriaHaveNoRatio();
    void sixteenOrMoreObjectsHaveNoRatioRow();
    void tenOrMoreObjectsStayAligned();
    void ordersOneAndTwoHaveZeroRatios();
};

// Criteria 0.5/0.3/0.2 and object 1 at 0.6/0.2/0.1 give P(1) = 0.380; objects 2 and 3 give
// 0.250 and 0.370, so the ranking reads O.1, O.3, O.2.
void TestHierarchySynthesis::workedExample()
{
    // The middle object matrix alone has lambda above its order: (3.1 - 3) / 2 = 0.05, and divided
    // by the random index 0.58 for order 3 that is the 0.086 expected in the OC row. The other two
    // give 0.
    TCommandState state = Prepared(
        {0.5, 0.3, 0.2, 3.0}, {{0.6, 0.2, 0.1}, {0.2, 0.3, 0.3}, {0.2, 0.5, 0.6}, {3.0, 3.1, 3.0}});
    const QStringList expected{
        QString(),
        QStringLiteral("[Главный вектор матрицы (Критерии-Критерии)]"),
        QStringLiteral("    К.1    К.2    К.3    Max     OC"),
        QStringLiteral("  0.500  0.300  0.200  3.000  0.000"),
        QString(),
        QStringLiteral("[Главные векторы матриц (Объекты-Критерий)]"),
        QStringLiteral("       К.1    К.2    К.3"),
        QStringLiteral("O.1  0.600  0.200  0.100"),
        QStringLiteral("O.2  0.200  0.300  0.300"),
        QStringLiteral("O.3  0.200  0.500  0.600"),
        QStringLiteral("Max  3.000  3.100  3.000"),
        QStringLiteral(" OC  0.000  0.086  0.000"),
        QStringLiteral("(Если ОС<=0.1 - отношение согласованности приемлемо)"),
        QString(),
        QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]"),
        QStringLiteral("    O.1    O.2    O.3"),
        QStringLiteral("  0.380  0.250  0.370"),
        QString(),
        QStringLiteral("[Сортированный вектор приоритетов]"),
        QStringLiteral("Ранг  1      2      3"),
        QStringLiteral("    O.1    O.3    O.2"),
        QStringLiteral("  0.380  0.370  0.250"),
        QString(),
        QStringLiteral("[Критерии оценки]"),
        QStringLiteral(" 1. Критерий 1"),
        QStringLiteral(" 2. Критерий 2"),
        QStringLiteral(" 3. Критерий 3"),
        QString(),
        QStringLiteral("[Объекты оценки]"),
        QStringLiteral(" 1. Объект 1"),
        QStringLiteral(" 2. Объект 2"),
        QStringLiteral(" 3. Объект 3"),
    };
    QCOMPARE(Synthesis(state), expected);

    // The ranking is left sorted in RankItems, with the unrounded overall priorities.
    QCOMPARE(state.RankItems.size(), size_t(3));
    // The sort is ascending and the indexes are zero-based: 0.250 (O.2), 0.370 (O.3), 0.380 (O.1).
    // The printed ranking runs through the same items from the end.
    QCOMPARE(kelm::RankIndex(state.RankItems[0]), 1);
    QCOMPARE(kelm::RankIndex(state.RankItems[1]), 2);
    QCOMPARE(kelm::RankIndex(state.RankItems[2]), 0);
    const auto x = [](double v) { return static_cast<long double>(v); };
    // The comparison is exact, so it depends on widening each factor before multiplying and on
    // summing in criteria order. Rounding to double or a different order of addition could change
    // the last bits.
    QVERIFY(state.RankItems[2].Value == x(0.6) * x(0.5) + x(0.2) * x(0.3) + x(0.1) * x(0.2));
}

void TestHierarchySynthesis::decimalSeparator()
{
    TCommandState state = Prepared({0.5, 0.5, 2.0}, {{0.25, 0.75}, {0.75, 0.25}, {2.0, 2.0}});
    const QStringList pane = Synthesis(state, QLatin1Char(','));
    QCOMPARE(pane[3], QStringLiteral("  0,500  0,500  2,000  0,000"));
    QCOMPARE(pane[7], QStringLiteral("O.1  0,250  0,750"));
    // The limit in the note is text, not a number.
    QCOMPARE(pane[11], QStringLiteral("(Если ОС<=0.1 - отношение согласованности приемлемо)"));
}

// Four equal overall priorities: the sort leaves them as positions 2, 3, 0, 1, and the
// ranking reads that from the end.
void TestHierarchySynthesis::equalPrioritiesRankInReverseSortOrder()
{
    TCommandState state = Prepared(
        {0.5, 0.5, 2.0}, {{0.25, 0.25}, {0.25, 0.25}, {0.25, 0.25}, {0.25, 0.25}, {4.0, 4.0}});
    const QStringList pane = Synthesis(state);
    const QString ranking = QStringLiteral("[Сортированный вектор приоритетов]");
    // Read from the end, positions 1, 0, 3, 2 become O.2, O.1, O.4, O.3. A stable sort would give
    // O.4, O.3, O.2, O.1, so this line pins the behaviour of the sort itself on ties.
    QCOMPARE(LineAfter(pane, ranking, 2), QStringLiteral("    O.2    O.1    O.4    O.3"));
    QCOMPARE(LineAfter(pane, ranking, 3), QStringLiteral("  0.250  0.250  0.250  0.250"));
}

void TestHierarchySynthesis::sixteenOrMoreCriteriaHaveNoRatio()
{
    std::vector<double> criteria(16, 0.0625);
    criteria.push_back(16.0);
    std::vector<std::vector<double>> objects{
        std::vector<double>(16, 0.5), std::vector<double>(16, 0.5), std::vector<double>(16, 2.0)};
    TCommandState state = Prepared(criteria, objects);
    const QStringList pane = Synthesis(state);

    // The four spaces before each criterion label are fixed, so labels from К.10 on take eight
    // characters while the numbers below keep seven.
    QCOMPARE(pane[2], QStringLiteral("    К.1") + Repeat(QStringLiteral("    К.%1"), 2, 16) +
                          QStringLiteral("    Max     OC"));
    // Sixteen priorities and lambda max, no ratio; 0.0625 rounds half away from zero.
    QCOMPARE(pane[3], QStringLiteral("  0.063").repeated(16) + QStringLiteral(" 16.000"));
    QCOMPARE(pane[6], QStringLiteral("       К.1") + Repeat(QStringLiteral("    К.%1"), 2, 16));
    QCOMPARE(pane[7], QStringLiteral("O.1") + QStringLiteral("  0.500").repeated(16));
    // Two objects: their ratios are 0 by definition.
    QCOMPARE(pane[10], QStringLiteral(" OC") + QStringLiteral("  0.000").repeated(16));
    // P = 16 * 0.5 * 0.0625.
    QCOMPARE(LineAfter(pane, QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]"), 2),
             QStringLiteral("  0.500  0.500"));
}

void TestHierarchySynthesis::sixteenOrMoreObjectsHaveNoRatioRow()
{
    std::vector<std::vector<double>> objects(16, {0.0625, 0.0625});
    objects.push_back({16.5, 16.0});
    TCommandState state = Prepared({0.6, 0.4, 2.0}, objects);
    const QStringList pane = Synthesis(state);

    const qsizetype lambdas = pane.indexOf(QStringLiteral("Max 16.500 16.000"));
    // indexOf returns -1 when the row is absent, so this check also protects the neighbouring
    // indexes used below.
    QVERIFY(lambdas > 0);
    QCOMPARE(pane[lambdas - 1], QStringLiteral("O.16  0.063  0.063"));
    QCOMPARE(pane[lambdas + 1], QString());
    QCOMPARE(pane[lambdas + 2], QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]"));
    // The criteria matrix has order 2 and still prints its ratio, but that heading starts with
    // spaces and К.1, so only the object ratio row and the note in parentheses could match here.
    for (const QString& line : pane)
        QVERIFY2(!line.startsWith(QStringLiteral(" OC")) && !line.startsWith(u'('),
                 qPrintable(line));
}

// From O.10 on the object rows carry a four-character label; the "%7s" and "%7d" lines keep
// seven characters per column.
void TestHierarchySynthesis::tenOrMoreObjectsStayAligned()
{
    std::vector<std::vector<double>> objects;
    // The numbers 1 to 10 sum to 55, so each column of priorities sums to 1 and no two objects
    // tie.
    for (int i = 1; i <= 10; ++i)
        objects.push_back({i / 55.0, i / 55.0});
    objects.push_back({10.5, 10.0});
    TCommandState state = Prepared({0.5, 0.5, 2.0}, objects);
    const QStringList pane = Synthesis(state);

    QCOMPARE(pane[15], QStringLiteral("O.9  0.164  0.164"));
    QCOMPARE(pane[16], QStringLiteral("O.10  0.182  0.182"));
    QCOMPARE(pane[17], QStringLiteral("Max 10.500 10.000"));
    QCOMPARE(pane[18], QStringLiteral(" OC  0.037  0.000"));

    const QString overall = QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]");
    QCOMPARE(LineAfter(pane, overall),
             Repeat(QStringLiteral("    O.%1"), 1, 9) + QStringLiteral("   O.10"));
    // Both columns are equal and the criteria weigh 0.5 each, so P(i) is simply i / 55: 3 / 55 =
    // 0.0545 prints as 0.055.
    QCOMPARE(LineAfter(pane, overall, 2),
             QStringLiteral("  0.018  0.036  0.055  0.073  0.091  0.109  0.127  0.145  0.164  "
                            "0.182"));
    const QString ranking = QStringLiteral("[Сортированный вектор приоритетов]");
    QCOMPARE(LineAfter(pane, ranking), QStringLiteral("Ранг  1") +
                                           Repeat(QStringLiteral("      %1"), 2, 9) +
                                           QStringLiteral("     10"));
    // Priorities grow with the object number, so the ranking is the exact reverse, and the wide
    // O.10 label now comes first.
    QCOMPARE(LineAfter(pane, ranking, 2),
             QStringLiteral("   O.10") + QStringLiteral("    O.9    O.8    O.7    O.6    O.5    "
                                                        "O.4    O.3    O.2    O.1"));
    QCOMPARE(pane.last(), QStringLiteral("10. Объект 10"));
    QCOMPARE(pane[pane.size() - 2], QStringLiteral(" 9. Объект 9"));
}

// Two criteria and a single object: the random index of these orders is 0, so their ratios
// are 0 (and the index of order 1 is 0), never a division by zero.
void TestHierarchySynthesis::ordersOneAndTwoHaveZeroRatios()
{
    // Both lambdas are deliberately off their order, 2.1 for order 2 and 1.3 for order 1. The
    // zeros expected below therefore come from the special handling of small orders, not from a
    // zero numerator.
    TCommandState state = Prepared({0.7, 0.3, 2.1}, {{1.0, 1.0}, {1.3, 1.0}});
    const QStringList pane = Synthesis(state);
    QCOMPARE(pane[3], QStringLiteral("  0.700  0.300  2.100  0.000"));
    QCOMPARE(pane[7], QStringLiteral("O.1  1.000  1.000"));
    QCOMPARE(pane[8], QStringLiteral("Max  1.300  1.000"));
    QCOMPARE(pane[9], QStringLiteral(" OC  0.000  0.000"));
    QCOMPARE(LineAfter(pane, QStringLiteral("[Сортированный вектор приоритетов]")),
             QStringLiteral("Ранг  1"));
}

// The guiless main creates a QCoreApplication, so the tests need no display. The moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestHierarchySynthesis)
#include "tst_hierarchysynthesis.moc"
