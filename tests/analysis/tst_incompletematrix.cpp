// SPDX-License-Identifier: MIT
#include "kelm/analysis/IncompleteMatrix.h"

#include <QTest>

#include <cmath>

using kelm::TJudgementMask;
using kelm::TMissingMethod;
using kelm::TReal2DArray;

namespace
{

/// Saaty's order-5 example with a13 and a25 (and their partners) unknown.
TReal2DArray Saaty5()
{
    return {{1, 1. / 5, 3, 1. / 2, 5},
            {5, 1, 7, 1, 7},
            {1. / 3, 1. / 7, 1, 1. / 4, 3},
            {2, 1, 4, 1, 7},
            {1. / 5, 1. / 7, 1. / 3, 1. / 7, 1}};
}

// Marks the cells of Saaty5 that count as known. Each pair is cleared on both sides of the
// diagonal, since a judgement and its reciprocal are one comparison. Saaty5 still holds 3 and 7 at
// a13 and a25; the mask alone makes them unknown.
TJudgementMask Saaty5Mask()
{
    TJudgementMask known = kelm::FullMask(5);
    known[0][2] = known[2][0] = false;
    known[1][4] = known[4][1] = false;
    return known;
}

// Stops at the first component that is off by more than the tolerance. The size check comes first
// because the loop indexes both vectors. The macros return from this helper alone, so the calling
// test runs on after a recorded failure.
void CompareVector(const std::vector<long double>& actual, const std::vector<double>& expected,
                   double tolerance)
{
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (std::fabs(double(actual[i]) - expected[i]) > tolerance)
            QFAIL(qPrintable(QStringLiteral("component %1: %2, expected %3")
                                 .arg(i + 1)
                                 .arg(double(actual[i]), 0, 'g', 10)
                                 .arg(expected[i])));
}

} // namespace

// Checks how missing judgements are filled in: against figures for one worked example, by
// comparing two methods with each other, on a matrix with nothing missing, and with masks that
// split the items into separate groups.
class TestIncompleteMatrix : public QObject
{
    Q_OBJECT

private slots:
    void completionsOfSaatysExample_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<std::vector<double>>("weights");
        QTest::addColumn<double>("lambdaMax");
        // A lambda max of 0 means that the completion must carry none.
        QTest::newRow("llsm") << int(TMissingMethod::Llsm)
                              << std::vector<double>{0.128173, 0.467629, 0.0767, 0.297195, 0.030303}
                              << 0.0;
        QTest::newRow("harker") << int(TMissingMethod::Harker)
                                << std::vector<double>{0.12672, 0.468871, 0.074656, 0.299785,
                                                       0.029967}
                                << 5.105285;
        // Empty weights skip the weight comparison; the completed cells are checked to more digits
        // instead.
        QTest::newRow("optimal") << int(TMissingMethod::Optimal) << std::vector<double>{}
                                 << 5.105178;
    }
    void completionsOfSaatysExample()
    {
        QFETCH(int, method);
        QFETCH(std::vector<double>, weights);
        QFETCH(double, lambdaMax);
        const kelm::TCompletion c =
            kelm::CompleteMissing(TMissingMethod(method), Saaty5(), Saaty5Mask(), 5);
        // The expected weights are rounded to six decimals, so a right result can be off by 5e-7;
        // the tolerance is just above that.
        if (!weights.empty())
            CompareVector(c.Weights, weights, 6e-7);
        QCOMPARE(c.LambdaMax.has_value(), lambdaMax > 0);
        if (c.LambdaMax)
            QVERIFY(std::fabs(double(*c.LambdaMax) - lambdaMax) < 6e-7);
        // Known cells stay as given; each completed cell is reciprocal to its partner.
        const TReal2DArray a = Saaty5();
        const TJudgementMask known = Saaty5Mask();
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                if (known[i][j])
                    QCOMPARE(c.Completed[i][j], a[i][j]);
                // The diagonal and the known pairs take this check too, for example a12 a21 = 1/5
                // * 5 = 1.
                QVERIFY(std::fabs(c.Completed[i][j] * c.Completed[j][i] - 1) < 1e-12);
            }
        if (TMissingMethod(method) == TMissingMethod::Optimal) {
            // The minimiser to 20 digits (Newton on the gradient of lambda max, in 50-digit
            // arithmetic): a13 = 1.66880598920570, a25 = 15.2725121489564, lambda max
            // 5.10517848838458. Lambda max is flat there (a relative error d in a25 raises it
            // by about 0.12 d^2), so a search that stops on lambda max alone is off in the
            // sixth digit; the stop on the arguments must not be.
            QVERIFY(std::fabs(c.Completed[0][2] / 1.66880598920570 - 1) < 1e-11);
            QVERIFY(std::fabs(c.Completed[1][4] / 15.2725121489564 - 1) < 1e-11);
            QVERIFY(std::fabs(double(*c.LambdaMax) - 5.10517848838458) < 1e-13);
        }
    }

    // The optimal method looks for the smallest lambda max over the missing cells, so Harker's
    // values for the same cells cannot give a lower one. The root is worked out from Harker's
    // completed matrix, so that both sides describe a filled matrix.
    void optimalIsNoWorseThanHarker()
    {
        const auto harker = kelm::CompleteHarker(Saaty5(), Saaty5Mask(), 5);
        const auto optimal = kelm::CompleteOptimal(Saaty5(), Saaty5Mask(), 5);
        std::vector<std::vector<long double>> m(5, std::vector<long double>(5));
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                m[i][j] = harker.Completed[i][j];
        // The slack allows for rounding only.
        QVERIFY(*optimal.LambdaMax <= kelm::PerronRoot(m, 5, nullptr) + 1e-12L);
    }

    void completeMatrixIsLeftAsGiven()
    {
        // No missing cell: LLSM is the geometric mean, and the matrix is unchanged.
        const TReal2DArray a = Saaty5();
        const auto c = kelm::CompleteLlsm(a, kelm::FullMask(5), 5);
        QCOMPARE(c.Completed, a);
        // Works out the second weight by hand. Row 2 has the product 5 * 1 * 7 * 1 * 7 = 245,
        // whose fifth root is about 3.005; the roots of the five rows add up to about 7.107, so
        // the weight is about 0.423.
        long double product = 1;
        for (double v : a[1])
            product *= v;
        long double total = 0;
        for (const auto& row : a) {
            long double p = 1;
            for (double v : row)
                p *= v;
            total += std::pow(p, 0.2L);
        }
        QVERIFY(std::fabs(double(c.Weights[1] - std::pow(product, 0.2L) / total)) < 1e-15);
    }

    // Known judgements link items into groups. With no link between two groups, nothing fixes the
    // ratio of their weights, so the error must name the groups, with items numbered from 1.
    void disconnectedGraphNamesItsGroups_data()
    {
        QTest::addColumn<TJudgementMask>("known");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        TJudgementMask two = kelm::FullMask(4);
        for (int i : {0, 1})
            for (int j : {2, 3})
                two[i][j] = two[j][i] = false;
        QTest::newRow("two pairs")
            << two
            << QStringLiteral("Элементы 1, 2 и 3, 4 не сравниваются между собой: добавьте "
                              "суждение между группами")
            << QStringLiteral("Items 1, 2 and 3, 4 are not compared with each other: add a "
                              "judgement between the groups");
        // Item 2 loses both its comparisons while 1 and 3 keep theirs. The groups are therefore
        // not runs of neighbouring numbers, and the one that holds item 1 is named first.
        TJudgementMask isolated = kelm::FullMask(3);
        isolated[1][0] = isolated[0][1] = isolated[1][2] = isolated[2][1] = false;
        QTest::newRow("isolated middle item")
            << isolated
            << QStringLiteral("Элементы 1, 3 и 2 не сравниваются между собой: добавьте "
                              "суждение между группами")
            << QStringLiteral("Items 1, 3 and 2 are not compared with each other: add a "
                              "judgement between the groups");
    }
    void disconnectedGraphNamesItsGroups()
    {
        QFETCH(TJudgementMask, known);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        const int n = int(known.size());
        // The matrix is all ones, so the mask alone causes the error, and each of the three
        // methods must give the same words.
        for (const TMissingMethod method :
             {TMissingMethod::Llsm, TMissingMethod::Harker, TMissingMethod::Optimal}) {
            try {
                kelm::CompleteMissing(method, TReal2DArray(n, std::vector<double>(n, 1.0)), known,
                                      n);
                QFAIL("no error");
            } catch (const kelm::TDisconnectedJudgements& e) {
                QCOMPARE(QString::fromUtf8(e.what()), russian);
                QCOMPARE(QString::fromStdString(e.English()), english);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestIncompleteMatrix)
#include "tst_incompletematrix.moc"
