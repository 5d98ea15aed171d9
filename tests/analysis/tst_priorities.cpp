// SPDX-License-Identifier: MIT
#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/Plausibility.h"
#include "kelm/analysis/Priorities.h"

#include <QElapsedTimer>
#include <QTest>

#include <cmath>
#include <limits>
#include <numeric>

using kelm::TAnalysisState;
using kelm::TPriorityResult;
using kelm::TReal1DArray;
using kelm::TReal2DArray;

namespace
{

// Takes the order from the number of rows, so a test that needs a mismatch sets MatrixOrder
// afterwards. Solver keeps its default, which is how tests reach the real decomposition.
TAnalysisState StateOf(const TReal2DArray& matrix)
{
    TAnalysisState state;
    state.JudgementMatrix = matrix;
    state.MatrixOrder = static_cast<int>(matrix.size());
    return state;
}

/// A decomposition that delivers the given eigenvalues and eigenvectors (columns) of an
/// order-n matrix and counts its calls.
kelm::EigenSolver FakeSolver(TReal1DArray wr, TReal1DArray wi, TReal2DArray vr,
                             int* calls = nullptr, bool converged = true)
{
    // The arrays are captured by value, so the solver can outlive the arguments it was made from.
    // The pointer calls is copied as a pointer, so the counter must live as long as the solver is
    // used.
    return [=](const TReal2DArray&, int n, TReal1DArray& re, TReal1DArray& im, TReal2DArray&,
               TReal2DArray& vectors) {
        if (calls)
            ++*calls;
        const auto size = static_cast<std::size_t>(n);
        // Writes into arrays that the caller has already sized to n. Positions past the end of wr
        // or vr keep what the caller put there, while a missing imaginary part is set to 0, so a
        // test can pass {} for wi when its eigenvalues are real.
        for (std::size_t j = 0; j < size && j < wr.size(); ++j) {
            re[j] = wr[j];
            im[j] = j < wi.size() ? wi[j] : 0.0;
        }
        for (std::size_t i = 0; i < size && i < vr.size(); ++i)
            for (std::size_t j = 0; j < size && j < vr[i].size(); ++j)
                vectors[i][j] = vr[i][j];
        return converged;
    };
}

/// An order-n state whose decomposition reports lambda as the only nonzero eigenvalue,
/// with the all-ones vector as its eigenvector. Its matrix is not reciprocal, so that a
/// lambda below n is taken as it comes.
TAnalysisState StateWithLambda(int n, double lambda)
{
    TAnalysisState state = StateOf(TReal2DArray(n, TReal1DArray(n, 2.0)));
    TReal1DArray wr(n, 0.0);
    // The other eigenvalues stay 0, so a positive lambda makes column 0 the principal one.
    wr[0] = lambda;
    state.Solver = FakeSolver(wr, {}, TReal2DArray(n, TReal1DArray(n, 1.0)));
    return state;
}

/// a_ij = w_i / w_j above the diagonal and its reciprocal below, as completion fills it.
TReal2DArray ConsistentMatrix(const QList<double>& weights)
{
    const auto n = static_cast<std::size_t>(weights.size());
    TReal2DArray m(n, TReal1DArray(n, 1.0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            m[i][j] = weights[qsizetype(i)] / weights[qsizetype(j)];
            // Takes the reciprocal of the already rounded upper cell. Computing w_j / w_i instead
            // could differ in the last bit, and the tests built on this matrix depend on rounding
            // that small.
            m[j][i] = 1 / m[i][j];
        }
    return m;
}

// Returns the message of the runtime_error that ComputePriorities throws, or an empty string. An
// empty string does not prove success: a decomposition that fails to converge is reported in the
// result and not thrown.
QString ErrorOf(TAnalysisState& state, bool withConsistency = true)
{
    try {
        kelm::ComputePriorities(state, withConsistency);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// Tests the priority calculation from two sides. Real matrices go through the default
// decomposition, while FakeSolver feeds in chosen eigenvalues and eigenvectors for cases that a
// real matrix would not reliably produce. A slot ending in _data supplies the rows for the slot of
// the same name. The tests look at the returned result and also at what the call leaves in the
// state, since the state keeps the eigen arrays and the ranking.
class PrioritiesTest : public QObject
{
    Q_OBJECT

private slots:
    void judgementMatrices_data();
    void judgementMatrices();
    void principalFoundAnywhere_data();
    void principalFoundAnywhere();
    void ratioDividesBySingleRandomIndex_data();
    void ratioDividesBySingleRandomIndex();
    void orderSixteenHasNoRatio();
    void ordersOneAndTwoAreConsistent_data();
    void ordersOneAndTwoAreConsistent();
    void consistencyOnlyWhenAsked();
    void orderBelowOneFails_data();
    void orderBelowOneFails();
    void nonConvergenceSetsNothing();
    void zeroVectorSumFails_data();
    void zeroVectorSumFails();
    void nonFiniteResultsFail_data();
    void nonFiniteResultsFail();
    void impossibleFiguresFail_data();
    void impossibleFiguresFail();
    void consistentMatricesReachTheOrder_data();
    void consistentMatricesReachTheOrder();
    void notReciprocalKeepsLambdaBelowTheOrder();
    void malformedMatrixIsRejected();
    void largeOrder();
};

void PrioritiesTest::judgementMatrices_data()
{
    QTest::addColumn<TReal2DArray>("matrix");
    QTest::addColumn<double>("lambdaMax");
    QTest::addColumn<QList<double>>("priorities");
    QTest::addColumn<double>("ci");
    QTest::addColumn<double>("cr");
    QTest::addColumn<double>("tolerance");

    // The expected figures have four decimals, hence a tolerance of half a unit in the last one.
    // They follow from each other: CI = (3.0291 - 3) / 2 = 0.0145 and CR = CI / 0.58 = 0.0251.
    QTest::newRow("supplier") << TReal2DArray{{1, 3, 0.2}, {1.0 / 3, 1, 1.0 / 9}, {5, 9, 1}}
                              << 3.0291 << QList<double>{0.1782, 0.0704, 0.7514} << 0.0145 << 0.0251
                              << 5e-5;
    // Three-decimal priorities allow a tolerance of 5e-4 only.
    QTest::newRow("1-3-5 with a complex pair")
        << TReal2DArray{{1, 3, 5}, {1.0 / 3, 1, 3}, {1.0 / 5, 1.0 / 3, 1}} << 3.0385
        << QList<double>{0.637, 0.258, 0.105} << 0.0193 << 0.0332 << 5e-4;
    // Each row is a multiple of the others, so lambda max equals the order, CI and CR are 0, and
    // the weights 4 : 2 : 1 over their sum 7 are exact. That permits a much tighter tolerance.
    QTest::newRow("consistent 1-2-4")
        << TReal2DArray{{1, 2, 4}, {0.5, 1, 2}, {0.25, 0.5, 1}} << 3.0
        << QList<double>{4.0 / 7, 2.0 / 7, 1.0 / 7} << 0.0 << 0.0 << 1e-12;
}

void PrioritiesTest::judgementMatrices()
{
    QFETCH(TReal2DArray, matrix);
    QFETCH(double, lambdaMax);
    QFETCH(QList<double>, priorities);
    QFETCH(double, ci);
    QFETCH(double, cr);
    QFETCH(double, tolerance);

    TAnalysisState state = StateOf(matrix);
    const TPriorityResult r = kelm::ComputePriorities(state);

    QVERIFY(r.Converged);
    // The decomposition must work on a copy, or at least leave the judgements as they were.
    QVERIFY(state.JudgementMatrix == matrix);
    QCOMPARE(state.EigenRe.size(), matrix.size());
    QCOMPARE(state.EigenIm.size(), matrix.size());
    QCOMPARE(state.LeftEigenVectors.size(), matrix.size());
    QVERIFY(std::fabs(static_cast<double>(r.LambdaMax) - lambdaMax) < tolerance);
    // This equality holds for these rows because no eigenvalue needs raising to the order;
    // consistentMatricesReachTheOrder covers the rows where the two differ.
    QCOMPARE(static_cast<long double>(state.EigenRe[r.PrincipalColumn]), r.LambdaMax);
    QCOMPARE(state.RankItems.size(), matrix.size());
    // The items are sorted in ascending order, so the last one carries the index of the principal
    // column.
    QCOMPARE(kelm::RankIndex(state.RankItems.back()), r.PrincipalColumn);
    QCOMPARE(r.Priorities.size(), matrix.size());
    long double sum = 0;
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        const long double v = state.EigenVectors[i][r.PrincipalColumn];
        // A priority is the component divided by the plain sum of its column. The comparison is
        // exact, so a different order of operations or an extra rounding step would show here.
        QCOMPARE(r.Priorities[i], v / r.VectorSum);
        QVERIFY2(std::fabs(static_cast<double>(r.Priorities[i]) - priorities[int(i)]) < tolerance,
                 qPrintable(QString::number(static_cast<double>(r.Priorities[i]))));
        sum += r.Priorities[i];
    }
    QVERIFY(std::fabs(static_cast<double>(sum) - 1) < 1e-15);
    QVERIFY(std::fabs(static_cast<double>(r.ConsistencyIndex) - ci) < tolerance);
    QVERIFY(std::fabs(static_cast<double>(r.ConsistencyRatio) - cr) < tolerance);
}

void PrioritiesTest::principalFoundAnywhere_data()
{
    QTest::addColumn<TReal1DArray>("wr");
    QTest::addColumn<TReal1DArray>("wi");
    QTest::addColumn<TReal2DArray>("vectors");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<double>>("priorities");

    // Rows are listed here, but eigenvectors are columns. Column 0 is (0.5, 1, 0.5, 0) with the
    // sum 2, which gives the priorities 0.25, 0.5, 0.25 and 0.
    const TReal2DArray vectors{
        {0.5, -0.5, 1, 0}, {1, -1, 0.5, 0}, {0.5, -0.25, 0, 1}, {0, -0.25, 0.5, 0}};
    QTest::newRow("first") << TReal1DArray{4.2, 0.1, -0.1, 0} << TReal1DArray{} << vectors << 0
                           << QList<double>{0.25, 0.5, 0.25, 0};
    // Column 1 is (-0.5, -1, -0.25, -0.25) with the sum -2. An eigenvector may come with either
    // sign, and dividing by the negative sum turns the priorities positive.
    QTest::newRow("second, all negative") << TReal1DArray{0.1, 4.2, -0.1, 0} << TReal1DArray{}
                                          << vectors << 1 << QList<double>{0.25, 0.5, 0.125, 0.125};
    QTest::newRow("last") << TReal1DArray{0.1, -0.1, 0, 4.2} << TReal1DArray{} << vectors << 3
                          << QList<double>{0, 0, 1, 0};
    // Both real parts are 4.2, so the choice depends on where the sort leaves equal values. The
    // expected column 1 fixes that behaviour; a change of sort or of comparison can break this
    // row.
    QTest::newRow("complex pair leads: the column the sort leaves last")
        << TReal1DArray{4.2, 4.2, 1, 0} << TReal1DArray{0.5, -0.5, 0, 0} << vectors << 1
        << QList<double>{0.25, 0.5, 0.125, 0.125};
    // The principal column is known by its eigenvalue and not by a component equal to 1. Here the
    // largest component is just short of 1, and over a sum of 2 it still gives 0.5.
    QTest::newRow("max component just below one") << TReal1DArray{0, 0, 4.2, 0} << TReal1DArray{}
                                                  << TReal2DArray{{0, 0, 0.99999999999999989, 0},
                                                                  {0, 0, 0.5, 0},
                                                                  {0, 0, 0.5, 0},
                                                                  {0, 0, 0, 0}}
                                                  << 2 << QList<double>{0.5, 0.25, 0.25, 0};
}

void PrioritiesTest::principalFoundAnywhere()
{
    QFETCH(TReal1DArray, wr);
    QFETCH(TReal1DArray, wi);
    QFETCH(TReal2DArray, vectors);
    QFETCH(int, column);
    QFETCH(QList<double>, priorities);

    // Not a reciprocal matrix: the made-up figures (zero priorities) are not checked.
    TAnalysisState state = StateOf(TReal2DArray(4, TReal1DArray(4, 2.0)));
    state.Solver = FakeSolver(wr, wi, vectors);
    const TPriorityResult r = kelm::ComputePriorities(state);

    QVERIFY(r.Converged);
    QCOMPARE(r.PrincipalColumn, column);
    QCOMPARE(r.LambdaMax, static_cast<long double>(wr[column]));
    // The arrays must stay in the solver's column order and scale; only the ranking is sorted.
    QVERIFY(state.EigenRe == wr);
    QVERIFY(state.EigenVectors == vectors);
    for (int i = 0; i < 4; ++i)
        QVERIFY(std::fabs(static_cast<double>(r.Priorities[i]) - priorities[i]) < 1e-15);
}

void PrioritiesTest::ratioDividesBySingleRandomIndex_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<float>("randomIndex");

    // The index is a float, as in the table. 0.58f is not the same number as 0.58, so a double
    // here would spoil the exact comparisons in the test.
    QTest::newRow("order 3") << 3 << 0.58f;
    QTest::newRow("order 11") << 11 << 1.51f;
    QTest::newRow("order 12, lower than order 11") << 12 << 1.48f;
    QTest::newRow("order 15") << 15 << 1.59f;
}

// For order 3, lambda is 3 + 2 * 0.1 * 0.58 = 3.116, so CI is 0.116 / 2 = 0.058 and CR is 0.058 /
// 0.58 = 0.1.
void PrioritiesTest::ratioDividesBySingleRandomIndex()
{
    QFETCH(int, order);
    QFETCH(float, randomIndex);

    // lambda max chosen so that CI = 0.1 * randomIndex and so CR is about 0.1
    const double lambda = order + (order - 1) * 0.1 * static_cast<double>(randomIndex);
    TAnalysisState state = StateWithLambda(order, lambda);
    const TPriorityResult r = kelm::ComputePriorities(state);

    // The table starts at index 0, so the entry for order n is at n - 1.
    QCOMPARE(kelm::RandomIndexTable[order - 1], randomIndex);
    QCOMPARE(r.ConsistencyIndex, (static_cast<long double>(lambda) - order) / (order - 1));
    QCOMPARE(r.ConsistencyRatio, r.ConsistencyIndex / static_cast<long double>(randomIndex));
    QVERIFY(std::fabs(static_cast<double>(r.ConsistencyRatio) - 0.1) < 1e-9);
    // The separate function must give the very same value as the full calculation.
    QCOMPARE(kelm::ConsistencyRatioOf(r.ConsistencyIndex, order), r.ConsistencyRatio);
}

// At order 16 the consistency index is still computed, but the ratio stays 0. A ratio of 0
// therefore does not mean perfect consistency here: lambda 20.5 gives CI = 4.5 / 15 = 0.3 with a
// ratio of 0.
void PrioritiesTest::orderSixteenHasNoRatio()
{
    TAnalysisState state = StateWithLambda(16, 16 + 15 * 0.3);
    const TPriorityResult r = kelm::ComputePriorities(state);
    QVERIFY(std::fabs(static_cast<double>(r.ConsistencyIndex) - 0.3) < 1e-12);
    QCOMPARE(r.ConsistencyRatio, 0.0L);

    // The real decomposition of a consistent order-16 matrix.
    TAnalysisState ones = StateOf(TReal2DArray(16, TReal1DArray(16, 1.0)));
    const TPriorityResult u = kelm::ComputePriorities(ones);
    QVERIFY(u.Converged);
    QVERIFY(std::fabs(static_cast<double>(u.LambdaMax) - 16) < 1e-12);
    for (long double p : u.Priorities)
        QVERIFY(std::fabs(static_cast<double>(p) - 1.0 / 16) < 1e-14);
    QCOMPARE(u.ConsistencyRatio, 0.0L);
}

void PrioritiesTest::ordersOneAndTwoAreConsistent_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<double>("ci");

    // The formula (lambda - n) / (n - 1) would divide by 0 at order 1, so CI is set to 0 even for
    // a lambda of 3.
    QTest::newRow("order 1, CI 0 whatever lambda") << 1 << 3.0 << 0.0;
    QTest::newRow("order 2, CI by the formula") << 2 << 2.5 << 0.5;
    // (1.75 - 2) / 1 = -0.25. The negative index stands because the matrix of StateWithLambda is
    // not reciprocal.
    QTest::newRow("order 2, below the order") << 2 << 1.75 << -0.25;
}

// The ratio is 0 for both orders whatever the index is, so a CI of 0.5 at order 2 does not lead to
// a division by a random index.
void PrioritiesTest::ordersOneAndTwoAreConsistent()
{
    QFETCH(int, order);
    QFETCH(double, lambda);
    QFETCH(double, ci);

    TAnalysisState state = StateWithLambda(order, lambda);
    const TPriorityResult r = kelm::ComputePriorities(state);
    QCOMPARE(static_cast<double>(r.ConsistencyIndex), ci);
    QCOMPARE(r.ConsistencyRatio, 0.0L);
    QCOMPARE(kelm::ConsistencyIndexOf(lambda, order), r.ConsistencyIndex);
    QCOMPARE(kelm::ConsistencyRatioOf(r.ConsistencyIndex, order), 0.0L);

    // The real decomposition of these orders.
    TAnalysisState real =
        StateOf(order == 1 ? TReal2DArray{{1}} : TReal2DArray{{1, 3}, {1.0 / 3, 1}});
    const TPriorityResult u = kelm::ComputePriorities(real);
    QVERIFY(u.Converged);
    QVERIFY(std::fabs(static_cast<double>(u.LambdaMax) - order) < 1e-14);
    QCOMPARE(u.ConsistencyRatio, 0.0L);
    // The order 2 judgements 1 and 3 mean weights of 3 : 1, so the first priority is 3 / 4.
    if (order == 1)
        QCOMPARE(u.Priorities, std::vector<long double>{1.0L});
    else
        QVERIFY(std::fabs(static_cast<double>(u.Priorities[0]) - 0.75) < 1e-15);
}

// Lambda 5.5 at order 4 would give CI = 1.5 / 3 = 0.5, so the zeros show that the flag skipped the
// consistency step and did not just meet a consistent matrix.
void PrioritiesTest::consistencyOnlyWhenAsked()
{
    TAnalysisState state = StateWithLambda(4, 5.5);
    const TPriorityResult r = kelm::ComputePriorities(state, false);
    QVERIFY(r.Converged);
    QCOMPARE(r.LambdaMax, 5.5L);
    QCOMPARE(r.ConsistencyIndex, 0.0L);
    QCOMPARE(r.ConsistencyRatio, 0.0L);
}

void PrioritiesTest::orderBelowOneFails_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("order 0") << 0;
    QTest::newRow("negative order") << -3;
}

// The order is checked before the solver runs, which the call count of 0 proves. The two
// consistency functions make the same check for themselves, since they can be called without
// ComputePriorities.
void PrioritiesTest::orderBelowOneFails()
{
    QFETCH(int, order);
    int calls = 0;
    TAnalysisState state;
    state.MatrixOrder = order;
    state.Solver = FakeSolver({}, {}, {}, &calls);
    QCOMPARE(ErrorOf(state), QStringLiteral("Matrix order must be at least 1"));
    QCOMPARE(calls, 0);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, kelm::ConsistencyIndexOf(1, order));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, kelm::ConsistencyRatioOf(0, order));
}

// A decomposition that does not converge is reported through Converged and not by an exception.
// The result keeps its empty values, so callers must test the flag before they use lambda max or
// the priorities.
void PrioritiesTest::nonConvergenceSetsNothing()
{
    int calls = 0;
    TAnalysisState state = StateOf(TReal2DArray(3, TReal1DArray(3, 1.0)));
    // Stands for a ranking left by an earlier run. Index 7 cannot come from an order 3 matrix, so
    // finding it afterwards shows that the ranking was not touched.
    state.RankItems = {{7, 0.5}};
    state.Solver = FakeSolver({9, 8, 7}, {}, {}, &calls, false);
    const TPriorityResult r = kelm::ComputePriorities(state);

    // One call means that the failure is not retried.
    QCOMPARE(calls, 1);
    QVERIFY(!r.Converged);
    QCOMPARE(r.LambdaMax, 0.0L);
    QCOMPARE(r.PrincipalColumn, 0);
    QCOMPARE(r.VectorSum, 0.0L);
    QVERIFY(r.Priorities.empty());
    QCOMPARE(r.ConsistencyIndex, 0.0L);
    QCOMPARE(r.ConsistencyRatio, 0.0L);
    QCOMPARE(state.RankItems.size(), std::size_t(1));
    QCOMPARE(state.RankItems[0].Index, 7.0L);
    // The eigen arrays, unlike the ranking, have been sized to the order by the time the solver
    // fails.
    QCOMPARE(state.EigenRe.size(), std::size_t(3));
    QCOMPARE(state.EigenVectors.size(), std::size_t(3));
}

void PrioritiesTest::zeroVectorSumFails_data()
{
    QTest::addColumn<TReal2DArray>("vectors");
    // Column 0 is (1, -1, 0), whose parts are finite and whose sum is 0. The next row puts a zero
    // first, so that neither place of the zero lets the sum through.
    QTest::newRow("nonzero first component") << TReal2DArray{{1, 0, 0}, {-1, 0, 0}, {0, 0, 0}};
    QTest::newRow("zero first component") << TReal2DArray{{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
}

void PrioritiesTest::zeroVectorSumFails()
{
    QFETCH(TReal2DArray, vectors);
    TAnalysisState state = StateOf(TReal2DArray(3, TReal1DArray(3, 1.0)));
    state.Solver = FakeSolver({3, 0, 0}, {}, vectors);
    // The matrix of ones is reciprocal, yet the message is the one for division by zero. The sum
    // is thus divided by before the priorities are judged as plausible or not.
    QCOMPARE(ErrorOf(state), QStringLiteral("Floating point division by zero"));
}

void PrioritiesTest::nonFiniteResultsFail_data()
{
    QTest::addColumn<TReal1DArray>("wr");
    QTest::addColumn<TReal1DArray>("wi");
    QTest::addColumn<TReal2DArray>("vectors");
    QTest::addColumn<QString>("message");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TReal2DArray ones(3, TReal1DArray(3, 1.0));
    const QString overflow = QStringLiteral("Floating point overflow");
    const QString invalid = QStringLiteral("Invalid floating point operation");
    // An infinity is reported as an overflow and a NaN as an invalid operation; the rows keep to
    // that split.
    QTest::newRow("infinite eigenvalue")
        << TReal1DArray{inf, 0, 0} << TReal1DArray{} << ones << overflow;
    // A NaN compares false with every number, so it could upset the sort without ever being
    // picked. It must fail even though the largest eigenvalue, 3, is sound.
    QTest::newRow("NaN eigenvalue, not the largest")
        << TReal1DArray{3, nan, 0} << TReal1DArray{} << ones << invalid;
    QTest::newRow("NaN imaginary part")
        << TReal1DArray{3, 0, 0} << TReal1DArray{0, nan, nan} << ones << invalid;
    // The NaN lies in column 1 while column 0 is principal, so the check has to cover the whole
    // array and not only the vector in use.
    QTest::newRow("NaN in another eigenvector")
        << TReal1DArray{3, 0, 0} << TReal1DArray{}
        << TReal2DArray{{1, 1, 1}, {1, nan, 1}, {1, 1, 1}} << invalid;
    QTest::newRow("infinite principal component")
        << TReal1DArray{3, 0, 0} << TReal1DArray{}
        << TReal2DArray{{1, 1, 1}, {-inf, 1, 1}, {1, 1, 1}} << overflow;
}

void PrioritiesTest::nonFiniteResultsFail()
{
    QFETCH(TReal1DArray, wr);
    QFETCH(TReal1DArray, wi);
    QFETCH(TReal2DArray, vectors);
    QFETCH(QString, message);
    TAnalysisState state = StateOf(TReal2DArray(3, TReal1DArray(3, 1.0)));
    state.Solver = FakeSolver(wr, wi, vectors);
    QCOMPARE(ErrorOf(state), message);
}

void PrioritiesTest::impossibleFiguresFail_data()
{
    // A positive reciprocal matrix has lambda max >= n and positive priorities; a
    // decomposition that says otherwise fails as a NaN does. Other matrices promise neither.
    QTest::addColumn<TReal2DArray>("matrix");
    QTest::addColumn<TReal1DArray>("wr");
    QTest::addColumn<TReal2DArray>("vectors");
    QTest::addColumn<QString>("explanation"); // empty: the figures stand
    const TReal2DArray ones(3, TReal1DArray(3, 1.0));
    // Holds the same numbers as ones but serves as the eigenvectors; each column gives three equal
    // priorities.
    const TReal2DArray unit(3, TReal1DArray(3, 1.0));
    const QString belowThree = QStringLiteral(
        "lambda max %1 is below the order 3, which a positive reciprocal matrix cannot have; "
        "its judgements range from %2 to %3, beyond the precision of the analysis");
    QTest::newRow("lambda max below n")
        << ones << TReal1DArray{2.99, 0, 0} << unit << belowThree.arg("2.99", "1", "1");
    // Falls short of 3 by 3e-10, which counts as rounding and must not raise an error.
    QTest::newRow("lambda max within the rounding slack")
        << ones << TReal1DArray{3 * (1 - 1e-10), 0, 0} << unit << QString();
    // Column 0 is (1, 0, 1), so the priorities are 0.5, 0 and 0.5. The message numbers items from
    // 1, which makes the zero item 2.
    QTest::newRow("a priority of 0")
        << ones << TReal1DArray{3, 0, 0} << TReal2DArray{{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}
        << QStringLiteral("the priority 0 of item 2 is not positive, which a positive "
                          "reciprocal matrix cannot have; its judgements range from 1 to 1, "
                          "beyond the precision of the analysis");
    // Here a_ij a_ji = 4, so a lambda max of 2 below the order is accepted.
    QTest::newRow("not reciprocal: no promise") << TReal2DArray{{1, 2, 2}, {2, 1, 2}, {2, 2, 1}}
                                                << TReal1DArray{2, 0, 0} << unit << QString();
    // The off-diagonal zeros agree with each other but are not positive, so the matrix gets no
    // plausibility check.
    QTest::newRow("a zero cell: no promise") << TReal2DArray{{1, 0, 1}, {0, 1, 1}, {1, 1, 1}}
                                             << TReal1DArray{2, 0, 0} << unit << QString();
    // The decomposition itself: 1E300 apart it finds lambda max 2 for a consistent matrix.
    const TReal2DArray far{{1, 1e300, 1e300}, {1e-300, 1, 1}, {1e-300, 1, 1}};
    // An empty wr leaves the default solver in place, so this row and the next run the real
    // decomposition. The message quotes the smallest and the largest judgement to show the spread.
    QTest::newRow("judgements 1E300 apart")
        << far << TReal1DArray{} << TReal2DArray{}
        << belowThree.arg("1.9999999999999996", "1e-300", "1e+300");
    // A wide spread alone is no error: at this distance the figures still come out right.
    QTest::newRow("judgements 1E15 apart, consistent")
        << TReal2DArray{{1, 1e15, 1e15}, {1e-15, 1, 1}, {1e-15, 1, 1}} << TReal1DArray{}
        << TReal2DArray{} << QString();
}

void PrioritiesTest::impossibleFiguresFail()
{
    QFETCH(TReal2DArray, matrix);
    QFETCH(TReal1DArray, wr);
    QFETCH(TReal2DArray, vectors);
    QFETCH(QString, explanation);
    TAnalysisState state = StateOf(matrix);
    if (!wr.empty())
        state.Solver = FakeSolver(wr, {}, vectors);
    try {
        kelm::ComputePriorities(state);
        // Reached only when nothing was thrown, so it passes just for the rows with an empty
        // explanation.
        QCOMPARE(QString(), explanation);
    } catch (const kelm::ImplausibleFigures& e) {
        // The general message stays the same as for other invalid operations; the details are
        // carried by Explanation alone.
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Invalid floating point operation"));
        QCOMPARE(QString::fromStdString(e.Explanation()), explanation);
    }
}

void PrioritiesTest::consistentMatricesReachTheOrder_data()
{
    QTest::addColumn<QList<double>>("weights");
    // Each of these comes back from the decomposition a few ulps below its order.
    QTest::newRow("order 3") << QList<double>{900, 625, 2};
    QTest::newRow("order 4") << QList<double>{640, 32, 25, 20};
    QTest::newRow("order 7") << QList<double>{45, 30, 30, 20, 10, 5, 4};
    QTest::newRow("order 9") << QList<double>{18, 18, 9, 9, 6, 3, 2, 2, 1};
    QTest::newRow("order 12") << QList<double>{360, 180, 90, 90, 60, 30, 30, 30, 15, 10, 10, 8};
    QTest::newRow("order 15") << QList<double>{1280, 1024, 512, 256, 256, 256, 128, 64,
                                               64,   32,   16,  8,   4,   2,   1};
    QTest::newRow("weights that are no file's judgements") << QList<double>{0.7, 0.2, 0.1};
}

// A consistent matrix has lambda max equal to its order, but rounding can leave the computed value
// slightly below, which would make CI and CR slightly negative. The result is raised to the order,
// while EigenRe keeps the raw value.
void PrioritiesTest::consistentMatricesReachTheOrder()
{
    QFETCH(QList<double>, weights);
    const int n = int(weights.size());
    const kelm::TEigenAnalysis a = kelm::AnalyseEigen(ConsistentMatrix(weights), n);
    QVERIFY(a.Result.Converged);
    // The eigenvalues stay as the decomposition gives them: the fixture shows the rounding.
    QVERIFY2(a.EigenRe[size_t(a.Result.PrincipalColumn)] < n,
             qPrintable(QString::number(a.EigenRe[size_t(a.Result.PrincipalColumn)], 'g', 17)));
    // These comparisons are exact on purpose: a lambda max merely close to n would leave a tiny
    // index that is not 0.
    QCOMPARE(a.Result.LambdaMax, static_cast<long double>(n));
    QCOMPARE(a.Result.ConsistencyIndex, 0.0L);
    QCOMPARE(a.Result.ConsistencyRatio, 0.0L);
    // Each priority is the weight over the sum of the weights: for order 3 the first is 900 /
    // 1527, about 0.589.
    for (int i = 0; i < n; ++i)
        QVERIFY(std::fabs(static_cast<double>(a.Result.Priorities[size_t(i)]) -
                          weights[i] / std::accumulate(weights.begin(), weights.end(), 0.0)) <
                1e-15);
}

void PrioritiesTest::notReciprocalKeepsLambdaBelowTheOrder()
{
    // Positive, but a_ij a_ji = 1/4: lambda max is 2, and CI and CR rightly negative.
    const TReal2DArray halves{{1, 0.5, 0.5}, {0.5, 1, 0.5}, {0.5, 0.5, 1}};
    const kelm::TEigenAnalysis a = kelm::AnalyseEigen(halves, 3);
    QVERIFY(a.Result.Converged);
    QVERIFY(std::fabs(static_cast<double>(a.Result.LambdaMax) - 2) < 1e-15);
    // Equality with the raw eigenvalue shows that it was not raised to the order, as it would be
    // for a reciprocal matrix.
    QCOMPARE(a.Result.LambdaMax,
             static_cast<long double>(a.EigenRe[size_t(a.Result.PrincipalColumn)]));
    // CI = (2 - 3) / 2 = -0.5.
    QVERIFY(std::fabs(static_cast<double>(a.Result.ConsistencyIndex) + 0.5) < 1e-15);
    QVERIFY(a.Result.ConsistencyRatio < 0);
}

// The matrix must have as many rows and columns as MatrixOrder says. One case declares order 3
// over two rows, the other has a second row with one cell; both must end in an error and not in a
// read past the end.
void PrioritiesTest::malformedMatrixIsRejected()
{
    TAnalysisState fewerRows = StateOf({{1, 2}, {0.5, 1}});
    fewerRows.MatrixOrder = 3;
    QCOMPARE(ErrorOf(fewerRows), QStringLiteral("Range check error"));

    TAnalysisState shortRow = StateOf({{1, 2}, {0.5}});
    QCOMPARE(ErrorOf(shortRow), QStringLiteral("Range check error"));
}

void PrioritiesTest::largeOrder()
{
    // A positive reciprocal matrix of order 820 with mild inconsistency.
    const int n = 820;
    TReal2DArray m(n, TReal1DArray(n, 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            // Gives whole judgements from 1 to 9 that are the same on each run: for i = 0 and j =
            // 1 it is 1 + 13 % 9 = 5.
            const double v = 1 + ((i * 7 + j * 13) % 9);
            m[i][j] = v;
            m[j][i] = 1 / v;
        }
    TAnalysisState state = StateOf(m);
    QElapsedTimer timer;
    timer.start();
    const TPriorityResult r = kelm::ComputePriorities(state);
    // The time is only printed and has no limit, so a slow machine does not fail the test.
    qInfo("order %d decomposed in %lld ms", n, static_cast<long long>(timer.elapsed()));

    QVERIFY(r.Converged);
    // An inconsistent positive reciprocal matrix has lambda max above its order, which the later
    // check of a positive CI relies on.
    QVERIFY(r.LambdaMax >= n);
    long double sum = 0;
    for (long double p : r.Priorities) {
        QVERIFY(p > 0);
        sum += p;
    }
    // Wider than the 1e-15 used for small matrices, as 820 rounded terms are added up.
    QVERIFY(std::fabs(static_cast<double>(sum) - 1) < 1e-12);
    QVERIFY(r.ConsistencyIndex > 0);
    QCOMPARE(r.ConsistencyRatio, 0.0L);
}

// The tests need no window, so a main without a GUI is enough. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(PrioritiesTest)
#include "tst_priorities.moc"
