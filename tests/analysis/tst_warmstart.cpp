// SPDX-License-Identifier: MIT
// The warm-started principal pair of a revised matrix against the full decomposition of the
// same matrix: lambda max within 1e-12 relative and the same ranking, over random matrices.
#include "kelm/analysis/MyResource.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/WarmStart.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace kelm;

namespace
{

/// Item numbers in the order of the ranking lines, as the reports sort them.
std::vector<int> Ranking(const std::vector<long double>& priorities)
{
    const int n = int(priorities.size());
    TRankItems items(priorities.size());
    for (int k = 0; k < n; ++k)
        items[size_t(k)] = TRankItem{static_cast<long double>(k), priorities[size_t(k)]};
    SortRankItems(0, n - 1, items);
    std::vector<int> order;
    for (int k = n - 1; k >= 0; --k)
        order.push_back(RankIndex(items[size_t(k)]));
    return order;
}

/// A reciprocal matrix of the order: a consistent one w_i / w_j spoilt by noise of the
/// given spread (in ln a_ij), 0 consistent, ln 9 and more as good as random.
TReal2DArray RandomMatrix(int n, double spread, std::mt19937& random)
{
    std::uniform_real_distribution<double> weight(-1.5, 1.5), noise(-spread, spread);
    std::vector<double> w(static_cast<size_t>(n));
    for (double& x : w)
        x = std::exp(weight(random));
    TReal2DArray a(size_t(n), TReal1DArray(size_t(n), 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            a[size_t(i)][size_t(j)] = w[size_t(i)] / w[size_t(j)] * std::exp(noise(random));
            a[size_t(j)][size_t(i)] = 1 / a[size_t(i)][size_t(j)];
        }
    return a;
}

} // namespace

class WarmStartTest : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithTheDecomposition();
    void refusesWhatItCannotSettle();
    void consistentRevisionsReachTheOrder();
};

void WarmStartTest::agreesWithTheDecomposition()
{
    std::mt19937 random(20261225);
    std::uniform_real_distribution<double> scale(-std::log(9.0), std::log(9.0));
    for (int n = 3; n <= 30; ++n) {
        for (const double spread : {0.05, 0.5, 1.5, 3.0}) {
            const TReal2DArray a = RandomMatrix(n, spread, random);
            const TEigenAnalysis before = AnalyseEigen(a, n);
            QVERIFY(before.Result.Converged);
            // A few revisions of each matrix, to values anywhere on the scale.
            for (int r = 0; r < 6; ++r) {
                std::uniform_int_distribution<int> item(0, n - 1);
                const int i = item(random);
                int j = item(random);
                while (j == i)
                    j = item(random);
                const double upper = std::exp(scale(random));
                const double lower = 1 / upper;
                TReal2DArray revised = a;
                revised[size_t(i)][size_t(j)] = upper;
                revised[size_t(j)][size_t(i)] = lower;
                const TEigenAnalysis full = AnalyseEigen(revised, n);
                const std::optional<TPrincipalPair> warm =
                    RevisedPrincipalPair(a, n, i, j, upper, lower, before.Result.Priorities);
                QVERIFY2(warm,
                         qPrintable(QStringLiteral("order %1, spread %2").arg(n).arg(spread)));
                const long double lambda = full.Result.LambdaMax;
                QVERIFY2(std::fabs(warm->LambdaMax - lambda) <= 1e-12L * lambda,
                         qPrintable(QStringLiteral("order %1: %2 against %3")
                                        .arg(n)
                                        .arg(double(warm->LambdaMax), 0, 'g', 17)
                                        .arg(double(lambda), 0, 'g', 17)));
                QCOMPARE(Ranking(warm->Priorities), Ranking(full.Result.Priorities));
            }
        }
    }
}

void WarmStartTest::refusesWhatItCannotSettle()
{
    // Not positive, or beyond the double range on the way: the caller decomposes instead.
    const TReal2DArray a{{1, 2, 4}, {0.5, 1, 2}, {0.25, 0.5, 1}};
    const std::vector<long double> w{4.0L / 7, 2.0L / 7, 1.0L / 7};
    QVERIFY(!RevisedPrincipalPair(a, 3, 0, 1, 0, 1, w));
    QVERIFY(!RevisedPrincipalPair(a, 3, 0, 1, 1e308, 1e-308, w));
    TReal2DArray zero = a;
    zero[2][0] = 0;
    QVERIFY(!RevisedPrincipalPair(zero, 3, 0, 1, 2, 0.5, w));
    // Unrevised, it is the matrix's own pair.
    const std::optional<TPrincipalPair> same = RevisedPrincipalPair(a, 3, 0, 1, 2, 0.5, w);
    QVERIFY(same);
    QVERIFY(std::fabs(same->LambdaMax - 3) < 1e-14L);
}

void WarmStartTest::consistentRevisionsReachTheOrder()
{
    // Consistent matrices revised to the values they hold: the iteration's mean ratio comes
    // out a few ulps below n for some pairs, and no figure below n may come back.
    for (const int n : {16, 21}) {
        TReal2DArray a(size_t(n), TReal1DArray(size_t(n), 1.0));
        std::vector<long double> w(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            w[size_t(i)] = std::ldexp(1.0L, -i / 2) / (i % 3 == 2 ? 3 : 1);
        long double sum = 0;
        for (const long double x : w)
            sum += x;
        for (long double& x : w)
            x /= sum;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                a[size_t(i)][size_t(j)] = double(w[size_t(i)] / w[size_t(j)]);
                a[size_t(j)][size_t(i)] = 1 / a[size_t(i)][size_t(j)];
            }
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const std::optional<TPrincipalPair> pair = RevisedPrincipalPair(
                    a, n, i, j, a[size_t(i)][size_t(j)], a[size_t(j)][size_t(i)], w);
                QVERIFY(pair);
                QVERIFY2(pair->LambdaMax >= n && pair->LambdaMax - n < 1e-13L,
                         qPrintable(QStringLiteral("order %1, a(%2, %3): %4")
                                        .arg(n)
                                        .arg(i + 1)
                                        .arg(j + 1)
                                        .arg(double(pair->LambdaMax), 0, 'g', 17)));
            }
    }
}

QTEST_APPLESS_MAIN(WarmStartTest)
#include "tst_warmstart.moc"
