// SPDX-License-Identifier: MIT
#include "kelm/insight/Group.h"

#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <cmath>

using namespace kelm;

namespace
{

/// A member judging three items by its upper cells (a12, a13, a23).
TGroupMember Member3(const QString& name, double a12, double a13, double a23)
{
    // The lower triangle is filled with reciprocals, so a12 = 3 also gives a21 = 1/3. This matrix
    // is the member's sole node, so no item has a matrix below it and each entry of Children is
    // -1.
    TMemberMatrix m;
    m.Order = 3;
    m.Path = name;
    m.Goal = QStringLiteral("Выбор поставщика");
    m.Names = {QStringLiteral("Цена"), QStringLiteral("Качество"), QStringLiteral("Сроки")};
    m.Completed = {{1, a12, a13}, {1 / a12, 1, a23}, {1 / a13, 1 / a23, 1}};
    m.Known = FullMask(3);
    m.Children.assign(3, -1);
    TGroupMember member;
    member.Path = name;
    member.Goal = m.Goal;
    member.Objects = m.Names;
    member.Nodes.push_back(m);
    return member;
}

// Each call builds a fresh panel, so a test can blank cells or rename items in its copy without
// touching the figures other tests expect.
std::vector<TGroupMember> SupplierPanel()
{
    return {Member3("A", 3, 1. / 5, 1. / 9), Member3("B", 2, 1. / 3, 1. / 7),
            Member3("C", 5, 1. / 2, 1. / 4)};
}

/// A member of order n from its priorities: a_ij = w_i / w_j.
TGroupMember Consistent(const QString& name, const std::vector<double>& w)
{
    // The ratios make every cell agree with the others: a_ij * a_jk = a_ik. With w = {1, 2}, a12 =
    // 0.5 and a21 = 2. Weights must be non-zero, since each one is also a divisor. Goal stays
    // unset here, unlike in Member3.
    const int n = int(w.size());
    TMemberMatrix m;
    m.Order = n;
    m.Path = name;
    for (int i = 0; i < n; ++i)
        m.Names.append(QString::number(i + 1));
    m.Completed.assign(n, TReal1DArray(n, 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.Completed[i][j] = w[i] / w[j];
    m.Known = FullMask(n);
    m.Children.assign(n, -1);
    TGroupMember member;
    member.Path = name;
    member.Objects = m.Names;
    member.Nodes.push_back(m);
    return member;
}

// The tolerance is absolute, and a difference equal to it still passes. By default a failed check
// returns from this helper alone, so the calling test goes on to its next statement.
void CompareFigures(const std::vector<long double>& actual, const std::vector<double>& expected,
                    double tolerance)
{
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (std::fabs(double(actual[i]) - expected[i]) > tolerance)
            QFAIL(qPrintable(QStringLiteral("figure %1 is %2, expected %3")
                                 .arg(i + 1)
                                 .arg(double(actual[i]), 0, 'g', 10)
                                 .arg(expected[i])));
}

// Returns the exception's text, or an empty string when the analysis succeeds, so a test that
// expects an error also fails if nothing is thrown.
QString ErrorOf(const std::vector<TGroupMember>& members, const TGroupOptions& options)
{
    try {
        AnalyseGroup(members, options);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestGroup : public QObject
{
    Q_OBJECT

private slots:
    void supplierPanelSchemes_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<std::vector<long double>>("weights");
        QTest::addColumn<std::vector<double>>("expected");
        QTest::addColumn<double>("tolerance");
        // Traced with equal weights: the geometric means of the cells are a12 = 30^(1/3) = 3.107,
        // a13 = 0.322 and a23 = 0.158. The row geometric means are then 1, 0.371 and 2.697, which
        // sum to 4.068, and 1 / 4.068 = 0.2458.
        const std::vector<double> aij{0.245813, 0.091129, 0.663058};
        // An empty weight list means equal weights. The tolerance of 6e-7 is just over half a unit
        // in the sixth decimal, the precision of the expected figures.
        QTest::newRow("aij") << int(TAggregation::Aij) << std::vector<long double>{} << aij << 6e-7;
        // At order 3 the principal eigenvector is proportional to the row geometric means, so
        // averaging cells or averaging priorities geometrically ends in the same vector.
        QTest::newRow("aip geometric equals aij")
            << int(TAggregation::AipGeometric) << std::vector<long double>{} << aij << 6e-7;
        QTest::newRow("aip arithmetic")
            << int(TAggregation::AipArithmetic) << std::vector<long double>{}
            << std::vector<double>{0.252769, 0.090605, 0.656627} << 6e-7;
        // The weights sum to 10 and act as the exponents 0.5, 0.3 and 0.2, so they need not be
        // normalised by the caller. These expected figures have fewer decimals, hence the wider
        // tolerance.
        QTest::newRow("weighted aij") << int(TAggregation::Aij) << std::vector<long double>{5, 3, 2}
                                      << std::vector<double>{0.2212, 0.08569, 0.69311} << 6e-5;
    }
    void supplierPanelSchemes()
    {
        QFETCH(int, scheme);
        QFETCH(std::vector<long double>, weights);
        QFETCH(std::vector<double>, expected);
        QFETCH(double, tolerance);
        TGroupOptions options;
        // A single scheme is requested, so the result at index 0 is the one under test.
        options.Schemes = {TAggregation(scheme)};
        options.Weights = weights;
        const TGroupResult group = AnalyseGroup(SupplierPanel(), options);
        CompareFigures(group.Schemes.at(0).Overall, expected, tolerance);
    }

    void supplierPanelConsensusAndDistances()
    {
        const TGroupResult group = AnalyseGroup(SupplierPanel(), {});
        const TConsensus& c = group.Nodes.at(0).Consensus;
        // HAlpha is the mean entropy of the members' own priorities and HGamma the entropy of
        // their arithmetic mean. S follows as (exp(0.821742 - 0.841396) - 1/3) / (1 - 1/3) =
        // 0.9708. SStar replaces the first 1/3 by the share reachable on a 9-point scale, about
        // 0.6075, which gives the lower 0.9504.
        CompareFigures({c.SStar, c.S, c.HAlpha, c.HGamma}, {0.9504, 0.9708, 0.821742, 0.841396},
                       6e-5);
        // The flag selects the language of the words: true gives English, false Russian.
        QCOMPARE(ConsensusWords(group.SStar, true), "very high");
        QCOMPARE(ConsensusWords(group.SStar, false), "очень высокое");
        std::vector<long double> gcompi;
        std::vector<long double> compatibility;
        for (const TMemberResult& m : group.Members) {
            gcompi.push_back(*m.Gcompi);
            compatibility.push_back(m.Compatibility);
        }
        // For A, the squared logarithms of a_ij * w_j / w_i over the upper cells, with w the
        // group's priorities, are 0.0113, 0.3809 and 0.0452, together 0.4374.
        CompareFigures(gcompi, {0.437389, 0.102287, 0.828307}, 6e-7);
        // The mean of a_ij * w_j / w_i over the nine cells, so a member whose matrix matches the
        // group's priorities exactly would score 1.
        CompareFigures(compatibility, {1.049979, 1.011441, 1.094669}, 6e-7);
        // An index into Members: C has the largest value in both lists above.
        QCOMPARE(group.Furthest, 2);
    }

    void consensusOfOpposedMembersIsZero()
    {
        // Four members, each preferring a different one of four items 9 to 1 over all others.
        std::vector<std::vector<long double>> w;
        for (int k = 0; k < 4; ++k) {
            std::vector<long double> v(4, 1.0L / 12);
            v[std::size_t(k)] = 9.0L / 12;
            w.push_back(v);
        }
        // The mean priority of each item is (9 + 1 + 1 + 1) / 48 = 0.25, the widest spread
        // possible, while each member is as decided as the scale allows. That is the lower bound
        // of SStar. The entropies are rounded, hence a tolerance instead of equality.
        QVERIFY(std::fabs(double(MeasureConsensus(w).SStar)) < 1e-12);
        // One member, or members who agree, give full consensus.
        QCOMPARE(double(MeasureConsensus({w[0]}).SStar), 1.0);
        QVERIFY(std::fabs(double(MeasureConsensus({w[0], w[0]}).SStar) - 1) < 1e-12);
    }

    void consensusWords_data()
    {
        QTest::addColumn<double>("sStar");
        QTest::addColumn<QString>("words");
        // The limits 0.5, 0.625, 0.75 and 0.875 are exact in binary, so these rows really test
        // which band owns the boundary.
        QTest::newRow("50 % inclusive") << 0.5 << "very low";
        QTest::newRow("just above 50 %") << 0.5001 << "low";
        QTest::newRow("62.5 % inclusive") << 0.625 << "low";
        QTest::newRow("75 % inclusive") << 0.75 << "moderate";
        QTest::newRow("87.5 % inclusive") << 0.875 << "high";
        QTest::newRow("above 87.5 %") << 0.88 << "very high";
    }
    void consensusWords()
    {
        QFETCH(double, sStar);
        QFETCH(QString, words);
        QCOMPARE(QString::fromUtf8(ConsensusWords(sStar, true)), words);
    }

    void missingCellsAggregateOverThoseWhoGaveThem()
    {
        // B leaves a13 out: the group's a13 is A's and C's alone (weights renormalised);
        // a pair nobody gave stays missing and is completed.
        std::vector<TGroupMember> panel = SupplierPanel();
        TMemberMatrix& b = panel[1].Nodes[0];
        b.Known[0][2] = b.Known[2][0] = false;
        // A zero would pull the whole geometric mean to 0 if the aggregation ignored Known, so it
        // shows that the mask is respected.
        b.Completed[0][2] = b.Completed[2][0] = 0;
        TGroupOptions options;
        options.Weights = {1, 1, 2};
        const TGroupResult group = AnalyseGroup(panel, options);
        const TGroupNode& node = group.Nodes.at(0);
        QVERIFY(node.Matrix.Known[0][2]);
        // Without B the weights 1 and 2 are divided by 3: (0.2 * 0.5 * 0.5)^(1/3) = 0.368.
        QVERIFY(std::fabs(node.Matrix.Matrix[0][2] - std::pow(0.2 * 0.5 * 0.5, 1. / 3)) < 1e-12);
        QVERIFY(!node.Analysis.Approximate());
        // B's own matrix still has the gap and needs completing, even though the group's does not.
        QVERIFY(group.Members[1].Nodes[0].Own.Approximate());

        for (TGroupMember& member : panel) {
            TMemberMatrix& m = member.Nodes[0];
            // Completed keeps the old values of A and C here, so Known alone decides that the cell
            // is missing.
            m.Known[0][2] = m.Known[2][0] = false;
        }
        const TGroupResult incomplete = AnalyseGroup(panel, {});
        QVERIFY(incomplete.Nodes.at(0).Analysis.Approximate());
        QVERIFY(!incomplete.Nodes.at(0).Matrix.Known[0][2]);
    }

    void consistentCompletionHasLambdaMaxN()
    {
        // a12 = 3, a23 = 3, a13 missing: the completion (a13 = 9) is consistent, and the
        // decomposition hands back lambda max 2.9999999999999996 for it.
        std::vector<TGroupMember> panel{Member3("A", 3, 9, 3), Member3("B", 3, 9, 3)};
        for (TGroupMember& member : panel) {
            TMemberMatrix& m = member.Nodes[0];
            m.Known[0][2] = m.Known[2][0] = false;
            // The consistent value 9 is wiped, so the completion has to find it again from a12 and
            // a23.
            m.Completed[0][2] = m.Completed[2][0] = 0;
        }
        const TGroupResult group = AnalyseGroup(panel, {});
        for (const TMatrixAnalysis* analysis :
             {&group.Nodes.at(0).Analysis.Analysis, &group.Members[0].Nodes[0].Own.Analysis}) {
            // Exactly: QCOMPARE's fuzzy comparison would let the ulps below 3 pass.
            QVERIFY(analysis->LambdaMax == 3);
            // The index is (lambda max - n) / (n - 1), so an unclamped 2.9999999999999996 would
            // give about -2.2e-16 instead of 0.
            QVERIFY(analysis->ConsistencyIndex == 0);
            QVERIFY(analysis->ConsistencyRatio.value() == 0);
        }
    }

    void exclusionByCr()
    {
        // CRs of the panel: A 0.025, B 0.0023, C 0.081.
        TGroupOptions options;
        options.MaxCr = 0.05;
        const TGroupResult group = AnalyseGroup(SupplierPanel(), options);
        QCOMPARE(group.Members[2].Excluded, true);
        // For C, a12 * a23 / a13 = 2.5, so lambda max = 1 + 2.5^(1/3) + 2.5^(-1/3) = 3.094015. The
        // index is 0.0470075, and divided by 0.58 it gives 0.0810475.
        QCOMPARE(group.Members[2].Reason, QStringLiteral("CR 0.0810475 > 0.05"));
        QVERIFY(!group.Members[0].Excluded && !group.Members[1].Excluded);
        // C is left out of the aggregation: the group is A and B alone.
        const TGroupResult pair = AnalyseGroup({SupplierPanel()[0], SupplierPanel()[1]}, {});
        CompareFigures(group.Schemes[0].Overall,
                       {pair.Schemes[0].Overall.begin(), pair.Schemes[0].Overall.end()}, 1e-15);
        // Excluded members keep their place in Members, so the index 0 still means A.
        QCOMPARE(group.Furthest, 0);
    }

    void cancelStopsTheComputation()
    {
        // A step as each member is analysed (LoadGroup adds one as each is read); a cancel
        // asked for stops the computation before the next member, without a result.
        std::atomic<bool> cancel{false};
        std::atomic<long long> done{0};
        TGroupOptions options;
        options.Cancel = &cancel;
        options.Done = &done;
        AnalyseGroup(SupplierPanel(), options);
        // The counter is added to and never reset by the call, so the second run below must leave
        // it at 3.
        QCOMPARE(done.load(), 3);
        cancel = true;
        QVERIFY_THROWS_EXCEPTION(GroupCancelled, AnalyseGroup(SupplierPanel(), options));
        QCOMPARE(done.load(), 3);
    }

    void errors_data()
    {
        QTest::addColumn<std::vector<TGroupMember>>("members");
        QTest::addColumn<double>("maxCr");
        QTest::addColumn<QString>("error");
        std::vector<TGroupMember> renamed = SupplierPanel();
        // The names are compared with those of the first member, and the message counts items from
        // 1, so index 1 appears as item 2.
        renamed[2].Nodes[0].Names[1] = QStringLiteral("Сервис");
        QTest::newRow("item names differ")
            << renamed << -1.0
            << QStringLiteral("Участники A и C различаются: элемент 2 в матрице: «Качество» и "
                              "«Сервис»");
        std::vector<TGroupMember> orders = SupplierPanel();
        // D also has other item names, so this row fixes that a differing order is reported first.
        orders.push_back(Consistent("D", {1, 2}));
        QTest::newRow("orders differ")
            << orders << -1.0
            << QStringLiteral("Участники A и D различаются: порядок в матрице: 3 и 2");
        // Each of the three has a CR above 0, so a limit of 0 leaves nobody.
        QTest::newRow("all excluded")
            << SupplierPanel() << 0.0 << QStringLiteral("Все участники исключены: CR выше 0");
    }
    void errors()
    {
        QFETCH(std::vector<TGroupMember>, members);
        QFETCH(double, maxCr);
        QFETCH(QString, error);
        TGroupOptions options;
        // A negative value in the table stands for no limit and leaves the option at its default.
        if (maxCr >= 0)
            options.MaxCr = maxCr;
        QCOMPARE(ErrorOf(members, options), error);
    }

    void excludedLeavingOnlyZeroWeights()
    {
        // C (CR 0.081) carries all the weight and is left out: A and B weigh nothing.
        TGroupOptions options;
        options.MaxCr = 0.05;
        // Once C is gone the remaining weights sum to 0 and cannot be normalised, so an error is
        // expected instead of priorities.
        options.Weights = {0, 0, 1};
        QCOMPARE(ErrorOf(SupplierPanel(), options),
                 QStringLiteral("Все участники с ненулевым весом исключены: у оставшихся вес 0"));
    }

    void aijLambdaMaxNeverAboveTheWorstMembers()
    {
        // A property of the weighted geometric mean: lambda max is log-convex in the
        // logarithms of the cells, so the group's is at most the weighted mean of the
        // members' and so at most the largest.
        QRandomGenerator random(24);
        const double scale[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (int trial = 0; trial < 200; ++trial) {
            // bounded(6) gives 0 to 5, so orders run from 3 to 8, and panels from 2 to 6 members.
            const int n = 3 + int(random.bounded(6));
            const int count = 2 + int(random.bounded(5));
            std::vector<TGroupMember> members;
            std::vector<long double> weights;
            for (int k = 0; k < count; ++k) {
                // The all-ones matrix supplies names, mask and diagonal; the loop below overwrites
                // the other cells.
                TGroupMember member = Consistent(QString::number(k), std::vector<double>(n, 1.0));
                TReal2DArray& a = member.Nodes[0].Completed;
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j) {
                        double v = scale[random.bounded(9)];
                        if (random.bounded(2))
                            v = 1 / v;
                        a[i][j] = v;
                        // Keeps the matrix reciprocal, which the property under test relies on.
                        a[j][i] = 1 / v;
                    }
                members.push_back(member);
                // The added 0.01 keeps each weight above zero.
                weights.push_back(random.bounded(1.0) + 0.01);
            }
            TGroupOptions options;
            options.Weights = weights;
            const TGroupResult group = AnalyseGroup(members, options);
            long double worst = 0;
            for (const TMemberResult& m : group.Members)
                worst = std::max(worst, m.Nodes[0].Own.Analysis.LambdaMax);
            // The relative slack absorbs rounding in the two eigenvalue computations.
            QVERIFY2(group.Nodes[0].Analysis.Analysis.LambdaMax <= worst * (1 + 1e-12L),
                     qPrintable(QStringLiteral("trial %1").arg(trial)));
        }
    }
};

QTEST_APPLESS_MAIN(TestGroup)
#include "tst_group.moc"
