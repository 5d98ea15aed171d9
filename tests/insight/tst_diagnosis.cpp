// SPDX-License-Identifier: MIT
// Priority methods, consistency measures and the judgement diagnosis over matrices in memory
// and over the Car hierarchy, against figures computed independently.
#include "kelm/insight/Applicability.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/Methods.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

using namespace kelm;

namespace
{

/// Supplier.cry as completed: 3 above 1, 1/5 above 1/9.
TReal2DArray Supplier()
{
    // Slightly inconsistent: a_12 a_23 = 3 * 1/9 = 1/3, while a_13 is 0.2. The ratio of the two,
    // 5/3, is behind the deviations, the GCI and the Koczkodaj index expected in the tests below.
    return {{1, 3, 0.2}, {1.0 / 3, 1, 1.0 / 9}, {5, 9, 1}};
}

/// A reciprocal matrix of order n with random judgements on Saaty's scale.
TReal2DArray RandomOnScale(int n, unsigned seed)
{
    // The engine's sequence is fixed by the C++ standard but the distributions are not, so the
    // same seed may give another matrix with another standard library. The tests must not expect
    // particular cells.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(1, 9), inverse(0, 1);
    std::vector<double> upper;
    // One judgement for each pair above the diagonal, 36 at order 9 for example.
    for (int k = 0; k < n * (n - 1) / 2; ++k) {
        const int s = step(random);
        // A step s is used as it is or as 1/s with equal chance.
        upper.push_back(inverse(random) ? 1.0 / s : s);
    }
    // Starts with ones everywhere; the loops overwrite both cells of each pair, which leaves the
    // diagonal at 1.
    TReal2DArray a(size_t(n), TReal1DArray(size_t(n), 1.0));
    size_t k = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            a[size_t(i)][size_t(j)] = upper[k++];
            a[size_t(j)][size_t(i)] = 1 / a[size_t(i)][size_t(j)];
        }
    return a;
}

/// A reciprocal matrix from its upper triangle (row by row).
TReal2DArray FromUpper(int n, const std::vector<double>& upper)
{
    // The vector must hold at least n(n - 1)/2 values. At order 3 they are a_12, a_13, a_23, so
    // {2, 4, 2} puts 4 in the corner.
    TReal2DArray a(size_t(n), TReal1DArray(size_t(n), 1.0));
    size_t k = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            a[size_t(i)][size_t(j)] = upper[k++];
            a[size_t(j)][size_t(i)] = 1 / a[size_t(i)][size_t(j)];
        }
    return a;
}

// Has the signature of an eigenvalue solver; returning false is how a solver reports that it did
// not converge. The output arrays stay untouched.
bool NeverConverges(const TReal2DArray&, int, TReal1DArray&, TReal1DArray&, TReal2DArray&,
                    TReal2DArray&)
{
    return false;
}

// Lambda max by a complete analysis of the matrix, used as the reference for derivatives, optima
// and effects that the diagnosis reaches in other ways.
long double LambdaOf(const TReal2DArray& a)
{
    return AnalyseMatrix(a, int(a.size())).LambdaMax;
}

// A macro, so that a failure returns from the test itself and reports its line. The tolerance is
// absolute, 0 demands equality as doubles, and a NaN fails because its comparison is false.
// Seventeen digits tell any two doubles apart. The arguments are evaluated more than once.
#define QVERIFY_NEAR(actual, expected, tolerance)                                                  \
    QVERIFY2(std::fabs(double(actual) - double(expected)) <= (tolerance),                          \
             qPrintable(QStringLiteral("%1 against %2")                                            \
                            .arg(double(actual), 0, 'g', 17)                                       \
                            .arg(double(expected), 0, 'g', 17)))

} // namespace

class DiagnosisTest : public QObject
{
    Q_OBJECT

private slots:
    // One analysis feeds both the comparison of methods and the consistency measures, so their
    // figures must agree with each other.
    void supplierMethodsAndConsistency()
    {
        const TMatrixAnalysis analysis = AnalyseMatrix(Supplier(), 3);
        const TMethodsComparison methods = CompareMethods(analysis);
        QVERIFY(methods.Converged);
        // The analysis takes its own priorities from the geometric means of the rows, hence the
        // near-exact agreement with that method.
        for (size_t i = 0; i < 3; ++i)
            QVERIFY_NEAR(methods[PriorityMethod::GeometricMean].Priorities[i],
                         analysis.Priorities[i], 1e-15);
        QVERIFY_NEAR(methods[PriorityMethod::GeometricMean].Lambda, 3.029064, 5e-7);
        // A ranking lists item numbers from 1, best first: the row products 0.6, 1/27 and 45 put
        // item 3 first, then 1, then 2.
        QCOMPARE(methods[PriorityMethod::ColumnSums].Ranking, (std::vector<int>{3, 1, 2}));
        QVERIFY(!methods[PriorityMethod::ColumnSums].RankingDiffers);

        const TConsistency c = MeasureConsistency(analysis);
        // With t the cube root of 5/3, lambda max at order 3 is 1 + t + 1/t = 1 + 1.18563 +
        // 0.84343.
        QVERIFY_NEAR(*c.LambdaMax, 3.029064, 5e-7);
        QVERIFY_NEAR(*c.ConsistencyRatio, 0.0251, 5e-5);
        // The consistency index is (3.029064 - 3) / 2 = 0.014532. These three ratios share it and
        // differ in the random index they divide by; 0.52 gives about 0.0279.
        QVERIFY_NEAR(*c.CrSaaty2005, *c.ConsistencyIndex / 0.52, 1e-15);
        QVERIFY_NEAR(*c.CrDoneganDodd, *c.ConsistencyIndex / 0.4914, 1e-15);
        QVERIFY_NEAR(*c.CrAlonsoLamata, *c.ConsistencyIndex / 0.5247, 1e-15);
        QVERIFY_NEAR(*c.SaatyCrThreshold, 0.05, 0);
        // At order 3 the GCI is the sum of the squared deviations of the three pairs: 3 * 0.1703^2
        // = 0.0870.
        QVERIFY_NEAR(*c.Gci, 0.0870, 5e-5);
        QVERIFY_NEAR(*c.GciThreshold, 0.31, 0);
        QVERIFY(*c.GciAcceptable);
        // The fitted line gives 1.7699 * 3 - 4.3513 = 0.9584, and a tenth of it above the order is
        // 3.0958. The ratio below divides by the same 0.9584.
        QVERIFY_NEAR(*c.AlonsoLamataThreshold, 3.0958, 5e-5);
        QVERIFY(*c.AlonsoLamataAcceptable);
        QVERIFY_NEAR(*c.AlonsoLamataCr, (*c.LambdaMax - 3) / (1.7699 * 3 - 4.3513), 1e-15);
        // The triad's direct judgement 0.2 against the 1/3 that goes through item 2: 1 - 0.2 /
        // (1/3) = 0.4.
        QVERIFY_NEAR(*c.Koczkodaj, 0.4, 1e-15);
        QCOMPARE(*c.KoczkodajTriad, (std::array<int, 3>{1, 2, 3}));
    }

    // The table column picks the function: 0 for Saaty, 1 for Donegan and Dodd, 2 for Alonso and
    // Lamata. The orders sit at the ends of each table and just past them.
    void randomIndexTables_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("index"); // -1: none
        QTest::newRow("Saaty 3") << 0 << 3 << 0.52;
        QTest::newRow("Saaty 15") << 0 << 15 << 1.59;
        QTest::newRow("Saaty 16") << 0 << 16 << -1.0;
        QTest::newRow("DD 3") << 1 << 3 << 0.4914;
        QTest::newRow("DD 20") << 1 << 20 << 1.5371;
        // Between tabulated orders the index is interpolated: 22 lies two fifths of the way to the
        // next entry, so 1.5371 + 0.0248 * 0.4 = 1.54702.
        QTest::newRow("DD 22") << 1 << 22 << 1.5371 + (1.5619 - 1.5371) * 2 / 5;
        // Halfway between two entries, so their mean, 1.6245. The index falls here, so an
        // interpolation must not rely on a rising table.
        QTest::newRow("DD 85") << 1 << 85 << (1.6277 + 1.6213) / 2;
        QTest::newRow("DD 100") << 1 << 100 << 1.6339;
        QTest::newRow("DD 101") << 1 << 101 << -1.0;
        QTest::newRow("AL 3") << 2 << 3 << 0.5247;
        QTest::newRow("AL 15") << 2 << 15 << 1.5838;
        // Past the tabulated orders the fitted line takes over: (28.3184 - 4.3513) / 15 = 1.59781.
        QTest::newRow("AL 16") << 2 << 16 << (1.7699 * 16 - 4.3513) / 15;
        QTest::newRow("AL 2") << 2 << 2 << -1.0;
    }
    void randomIndexTables()
    {
        QFETCH(int, table);
        QFETCH(int, order);
        QFETCH(double, index);
        const std::optional<long double> ri = table == 0   ? RandomIndexSaaty2005(order)
                                              : table == 1 ? RandomIndexDoneganDodd(order)
                                                           : RandomIndexAlonsoLamata(order);
        // A missing index is a result of its own and must not turn into zero, which would then be
        // divided by.
        QCOMPARE(ri.has_value(), index >= 0);
        if (ri)
            QVERIFY_NEAR(*ri, index, 1e-15);
    }

    // The limits depend on the order: none at order 2, smaller ones at 3 and 4, and a constant one
    // above.
    void thresholds()
    {
        QVERIFY(!SaatyCrThreshold(2) && !GciThreshold(2));
        QCOMPARE(double(*SaatyCrThreshold(4)), 0.08);
        // Far beyond the orders with their own limit the general 0.10 still holds.
        QCOMPARE(double(*SaatyCrThreshold(30)), 0.10);
        QCOMPARE(double(*GciThreshold(4)), 0.35);
        QCOMPARE(double(*GciThreshold(5)), 0.37);
    }

    // Follows one small matrix through each column of the diagnosis, with figures that can be
    // worked out by hand.
    void supplierDiagnosis()
    {
        const TMatrixAnalysis analysis = AnalyseMatrix(Supplier(), 3);
        const TDiagnosis d = DiagnoseMatrix(analysis);
        QVERIFY(d.Applicable && d.Converged);
        QCOMPARE(d.Judgements.size(), size_t(3));
        // At order 3 the three deviations are equal: row-major order.
        const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        // The implied value of a pair uses the other two judgements: a_13 a_32 = 0.2 * 9 = 1.8,
        // a_12 a_23 = 3/9, and a_21 a_13 = 1/3 * 0.2 = 1/15.
        const double implied[3] = {1.8, 1.0 / 3, 1.0 / 15};
        // The implied values moved to the scale, in the notation of the files, where 1/k is
        // written as k/10: 1.8 becomes 2, 1/3 is "0.3", and 1/15 ends at the last step, 1/9, as
        // "0.9".
        const char* cells[3] = {"2", "0.3", "0.9"};
        // The third suggestion, 1/9, is what the cell already holds, so it changes nothing.
        const bool changes[3] = {true, true, false};
        for (size_t k = 0; k < 3; ++k) {
            const TJudgementDiagnosis& row = d.Judgements[k];
            QCOMPARE(row.Row, pairs[k][0]);
            QCOMPARE(row.Column, pairs[k][1]);
            // The distance of a judgement from the ratio of priorities, in logarithms: a third of
            // ln(5/3) = 0.5108 for each pair.
            QVERIFY_NEAR(row.Deviation, 0.1703, 5e-5);
            QVERIFY_NEAR(row.ImpliedValue, implied[k], 1e-15);
            QVERIFY_NEAR(row.ConsistentValue,
                         analysis.Priorities[size_t(row.Row)] /
                             analysis.Priorities[size_t(row.Column)],
                         1e-15);
            QCOMPARE(SuggestionCell(row.SuggestionStep, row.SuggestionInverse, QLatin1Char('.')),
                     QString::fromLatin1(cells[k]));
            QCOMPARE(row.Changes, changes[k]);
        }
        // An index into Judgements, empty when no revision qualifies; it must be checked before it
        // is dereferenced.
        QVERIFY(d.BestRevision);
        const TJudgementDiagnosis& best = d.Judgements[*d.BestRevision];
        QCOMPARE(best.Row, 0);
        QCOMPARE(best.Column, 2);
        // With a_13 = 1/3 = 3 * 1/9 the matrix is fully consistent, so the ratio falls to 0.
        // Setting a_12 to 2 instead would leave 2/9 against 0.2.
        QCOMPARE(best.Suggestion, 1.0 / 3);
        QVERIFY_NEAR(*best.Effect->ConsistencyRatio, 0, 1e-12);
        QCOMPARE(best.Effect->Ranking, (std::vector<int>{3, 1, 2}));
        QVERIFY(!best.Effect->RankingChanges);
        QCOMPARE(SuggestionCell(3, true, QLatin1Char(',')), QStringLiteral("0,3"));
    }

    // Compares the derivative from the diagnosis with a central difference of lambda max, computed
    // from two complete analyses for each pair.
    void harkerDerivativeIsTheSlopeOfLambda()
    {
        const TReal2DArray a = FromUpper(5, {3, 0.2, 7, 2, 0.5, 4, 1.0 / 3, 2, 6, 0.25});
        const TMatrixAnalysis analysis = AnalyseMatrix(a, 5);
        // The first option turns off the effects of revisions, the second the further values of
        // each judgement. Without effects there is nothing to choose a best revision by.
        const TDiagnosis d = DiagnoseMatrix(analysis, {false, false});
        QVERIFY(!d.BestRevision); // no effects, no best revision
        for (const TJudgementDiagnosis& row : d.Judgements) {
            // The step is proportional to the judgement, so that a cell of 0.2 and one of 7 are
            // disturbed equally in relative terms.
            const double h = 1e-6 * row.Value;
            TReal2DArray up = a, down = a;
            up[size_t(row.Row)][size_t(row.Column)] += h;
            // The partner cell follows, because the derivative is taken along reciprocal matrices:
            // x in one cell and 1/x in the other.
            up[size_t(row.Column)][size_t(row.Row)] = 1 / up[size_t(row.Row)][size_t(row.Column)];
            down[size_t(row.Row)][size_t(row.Column)] -= h;
            down[size_t(row.Column)][size_t(row.Row)] =
                1 / down[size_t(row.Row)][size_t(row.Column)];
            const long double slope = (LambdaOf(up) - LambdaOf(down)) / (2 * h);
            // Relative for slopes above 1 and absolute below, as a relative bound would be too
            // strict for a slope near zero.
            QVERIFY_NEAR(row.HarkerDerivative, slope,
                         1e-6 * std::fmax(1.0, std::fabs(double(slope))));
        }
        // Rows in decreasing deviation.
        for (size_t k = 1; k < d.Judgements.size(); ++k)
            QVERIFY(d.Judgements[k - 1].Deviation >= d.Judgements[k].Deviation);
    }

    // Checks the two further values that the second option asks for: against a closed form at
    // order 3 and by direct trial at order 5.
    void allValues()
    {
        // At order 3 Harker's value and the optimum both complete the other two judgements
        // consistently: they equal the implied value.
        const TDiagnosis d3 = DiagnoseMatrix(AnalyseMatrix(Supplier(), 3), {true, true});
        for (const TJudgementDiagnosis& row : d3.Judgements) {
            QVERIFY_NEAR(*row.HarkerValue, row.ImpliedValue, 1e-12 * row.ImpliedValue);
            QVERIFY_NEAR(*row.OptimalValue, row.ImpliedValue, 1e-12 * row.ImpliedValue);
        }
        // Above order 3 the optimum is where lambda max is lowest along a_ij = x, 1/x.
        const TReal2DArray a = FromUpper(5, {3, 0.2, 7, 2, 0.5, 4, 1.0 / 3, 2, 6, 0.25});
        const TDiagnosis d = DiagnoseMatrix(AnalyseMatrix(a, 5), {false, true});
        for (const TJudgementDiagnosis& row : d.Judgements) {
            // Lambda max with this one pair set to x and 1/x and the rest as given.
            const auto lambdaAt = [&](long double x) {
                TReal2DArray b = a;
                b[size_t(row.Row)][size_t(row.Column)] = double(x);
                b[size_t(row.Column)][size_t(row.Row)] = double(1 / x);
                return LambdaOf(b);
            };
            const long double x = *row.OptimalValue;
            const long double lambda = lambdaAt(x);
            // Lower than a thousandth to either side means a local minimum, and since lambda max
            // is convex in ln x, a local minimum is the global one.
            QVERIFY(lambda <= lambdaAt(x * 1.001L));
            QVERIFY(lambda <= lambdaAt(x / 1.001L));
            // The allowance covers a judgement already at its optimum, where rounding alone
            // decides which side is lower.
            QVERIFY(lambda <= lambdaAt(row.Value) + 1e-12L);
            QVERIFY(*row.HarkerValue > 0);
        }
    }

    // A single wrong cell in an otherwise consistent matrix must come first in the list and must
    // be given its proper value back.
    void implyingValueRecoversATypingSlip()
    {
        // A consistent matrix w = (8, 4, 2, 1, 1)/16 with a_14 typed 2 instead of 8.
        const double w[5] = {8, 4, 2, 1, 1};
        TReal2DArray a(5, TReal1DArray(5));
        // Ratios of weights satisfy a_ik a_kj = a_ij for each triple, and the common divisor 16
        // cancels out.
        for (size_t i = 0; i < 5; ++i)
            for (size_t j = 0; j < 5; ++j)
                a[i][j] = w[i] / w[j];
        // Both cells of the pair are changed, so the matrix stays reciprocal and just its
        // consistency suffers.
        a[0][3] = 2;
        a[3][0] = 0.5;
        const TMatrixAnalysis analysis = AnalyseMatrix(a, 5);
        const TDiagnosis d = DiagnoseMatrix(analysis);
        QCOMPARE(d.Judgements.front().Row, 0);
        QCOMPARE(d.Judgements.front().Column, 3);
        // The implied value leaves the judgement itself out: the paths through items 2, 3 and 5
        // give 2 * 4, 4 * 2 and 8 * 1.
        QVERIFY_NEAR(d.Judgements.front().ImpliedValue, 8, 1e-15);
        // The row products are 2^7 and 2^-4, so the ratio of the geometric means is 2^(11/5),
        // about 4.6: the wrong cell is part of both rows.
        QVERIFY(d.Judgements.front().ConsistentValue < 8); // dragged by the slip itself
        QVERIFY(d.BestRevision);
        QCOMPARE(d.Judgements[*d.BestRevision].Column, 3);
        // Lambda max equals the order, 5, just when a reciprocal matrix is consistent, so the
        // suggestion has undone the slip completely.
        QVERIFY_NEAR(d.Judgements[*d.BestRevision].Effect->LambdaMax, 5, 1e-12);
    }

    // Matrices whose implied value lies exactly between two steps, where a rounding error could
    // tip the suggestion to the lower one.
    void suggestionAtAnExactHalf_data()
    {
        QTest::addColumn<TReal2DArray>("matrix");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("implied");
        QTest::addColumn<int>("step");
        // 1/0.2 in extended precision is 4.99999...: the paths' product lands just below.
        QTest::newRow("2.5 of 1/2 and 5 at order 3")
            << FromUpper(3, {0.2, 0.5, 1}) << 1 << 2 << 2.5 << 3;
        // Two paths lead from item 2 to item 3: 5 * 0.5 = 2.5 and 0.9 * 1 = 0.9. Their geometric
        // mean is the root of 2.25, which is 1.5.
        QTest::newRow("1.5 of 2.5 and 0.9 at order 4")
            << FromUpper(4, {0.2, 0.5, 1, 1, 0.9, 1}) << 1 << 2 << 1.5 << 2;
    }

    void suggestionAtAnExactHalf()
    {
        // A half goes up the scale, also where rounding left it a hair below.
        QFETCH(TReal2DArray, matrix);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(double, implied);
        QFETCH(int, step);
        const TMatrixAnalysis analysis = AnalyseMatrix(matrix, int(matrix.size()));
        const TDiagnosis d = DiagnoseMatrix(analysis);
        // The rows are sorted by deviation, so the pair has to be looked for and cannot be taken
        // by its position.
        const auto found = std::find_if(d.Judgements.begin(), d.Judgements.end(), [&](auto& j) {
            return j.Row == row && j.Column == column;
        });
        QVERIFY(found != d.Judgements.end());
        QVERIFY_NEAR(found->ImpliedValue, implied, 1e-15);
        QCOMPARE(found->SuggestionStep, step);
        // Step and direction are kept apart: step 3 with the inverse flag would mean 1/3.
        QCOMPARE(found->SuggestionInverse, false);
        QCOMPARE(found->Suggestion, double(step));
        // What follows is that of the cell written as the suggestion.
        TReal2DArray revised = matrix;
        // The expected effect is computed on a matrix with the whole number in place of the
        // implied value, since that is what the user would enter.
        revised[size_t(row)][size_t(column)] = step;
        revised[size_t(column)][size_t(row)] = 1.0 / step;
        QVERIFY_NEAR(found->Effect->LambdaMax, LambdaOf(revised), 1e-12);
    }

    void topAnalysesOnlyWhatIsShown()
    {
        // Beyond the first Top rows only lambda' is sought, enough to find the same best
        // revision as a full run, which is then analysed in full.
        for (unsigned seed = 1; seed < 50; ++seed) {
            const TMatrixAnalysis analysis = AnalyseMatrix(RandomOnScale(9, seed), 9);
            const TDiagnosis full = DiagnoseMatrix(analysis, {true, true});
            // A best revision within the first two rows would be analysed in any case and would
            // show nothing about the rows beyond Top.
            if (!full.BestRevision || *full.BestRevision < 2)
                continue;
            TDiagnosisOptions options(true, true);
            options.Top = 2;
            const TDiagnosis top = DiagnoseMatrix(analysis, options);
            QCOMPARE(top.BestRevision, full.BestRevision);
            for (size_t k = 0; k < top.Judgements.size(); ++k) {
                const TJudgementDiagnosis& row = top.Judgements[k];
                const TJudgementDiagnosis& all = full.Judgements[k];
                QCOMPARE(row.Row, all.Row);
                QCOMPARE(row.Column, all.Column);
                // The effect is there for the rows shown and for the best revision, wherever it
                // stands; the other rows go without one.
                QCOMPARE(bool(row.Effect), k < 2 || k == *full.BestRevision);
                if (row.Effect)
                    QCOMPARE(row.Effect->LambdaMax, all.Effect->LambdaMax);
                // Being the best revision earns a row its effect but not the further values, which
                // stop at Top.
                QCOMPARE(bool(row.OptimalValue), k < 2);
            }
            // One suitable matrix is enough; the seeds after it are not tried.
            return;
        }
        // Without this, a run in which each seed was skipped would pass with nothing checked.
        QFAIL("no matrix with its best revision beyond the second row");
    }

    void warmStartedValuesAgreeWithDecompositions()
    {
        // From order 16 the program's solver warm-starts the revisions and the root-finding
        // steps; any other solver decomposes every matrix. Both give the same figures.
        const EigenSolver decomposing = [](const TReal2DArray& a, int n, TReal1DArray& wr,
                                           TReal1DArray& wi, TReal2DArray& vl, TReal2DArray& vr) {
            return AlglibEigenSolver(a, n, wr, wi, vl, vr);
        };
        // Order 18 is above the limit of 16 from which warm starting applies, and gives 153
        // judgements to compare.
        const TMatrixAnalysis analysis = AnalyseMatrix(RandomOnScale(18, 18), 18);
        const TDiagnosis warm = DiagnoseMatrix(analysis, {true, true});
        const TDiagnosis full = DiagnoseMatrix(analysis, {true, true}, decomposing);
        QCOMPARE(warm.BestRevision, full.BestRevision);
        for (size_t k = 0; k < full.Judgements.size(); ++k) {
            const TJudgementDiagnosis& a = warm.Judgements[k];
            const TJudgementDiagnosis& b = full.Judgements[k];
            // Relative to the figure, as lambda max grows with the order and the values range over
            // the scale.
            QVERIFY_NEAR(a.Effect->LambdaMax, b.Effect->LambdaMax, 1e-12 * b.Effect->LambdaMax);
            QCOMPARE(a.Effect->Ranking, b.Effect->Ranking);
            QVERIFY_NEAR(*a.HarkerValue, *b.HarkerValue, 1e-12 * *b.HarkerValue);
            // The optimum is where a root search stops, so two routes to it agree less closely
            // than the other figures do.
            QVERIFY_NEAR(*a.OptimalValue, *b.OptimalValue, 1e-9 * *b.OptimalValue);
        }
    }

    void progressAndCancel()
    {
        // The control counts every step of a run to its end; cancelled, the run stops early.
        TDiagnosisControl done;
        TDiagnosisOptions options;
        options.Control = &done;
        const TDiagnosis d = DiagnoseMatrix(AnalyseMatrix(RandomOnScale(8, 8), 8), options);
        // One step for each judgement and one more for the run: at order 8 that is 28 + 1 = 29.
        QCOMPARE(done.Total(), qint64(d.Judgements.size() + 1));
        QCOMPARE(done.Done(), done.Total());

        // Order 40 has 780 judgements, enough work for the cancellation to arrive while the run is
        // still going.
        const TMatrixAnalysis large = AnalyseMatrix(RandomOnScale(40, 40), 40);
        TDiagnosisControl control;
        TDiagnosisOptions slow(true, true);
        slow.Control = &control;
        // An exception that leaves a thread's function ends the program, so it is caught there,
        // carried over in this pointer and rethrown in the test.
        std::exception_ptr error;
        std::thread run([&] {
            try {
                DiagnoseMatrix(large, slow);
            } catch (...) {
                error = std::current_exception();
            }
        });
        // Waits for the first step, so that the cancellation meets a run in progress and not one
        // that has yet to begin.
        while (control.Done() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        control.Cancel();
        // The join comes before the pointer is read, so the two threads do not touch it at once,
        // and before the control goes out of scope, which the run still uses.
        run.join();
        QVERIFY(error);
        QVERIFY_THROWS_EXCEPTION(DiagnosisCancelled, std::rethrow_exception(error));
        QVERIFY(control.Done() < control.Total());
    }

    // Here a_12 a_23 = 2 * 2 = 4 = a_13, so each suggestion is the judgement itself and no row can
    // be a candidate.
    void consistentMatrixHasNoBestRevision()
    {
        const TMatrixAnalysis analysis = AnalyseMatrix(FromUpper(3, {2, 4, 2}), 3);
        const TDiagnosis d = DiagnoseMatrix(analysis);
        QCOMPARE(d.Judgements.size(), size_t(3));
        QCOMPARE(d.Judgements[1].Row, 0); // all deviations 0: row-major
        QCOMPARE(d.Judgements[1].Column, 2);
        for (const TJudgementDiagnosis& row : d.Judgements)
            QVERIFY(!row.Changes);
        QVERIFY(!d.BestRevision);
    }

    void bestRevisionTiesKeepTheEarlierRow()
    {
        // Every order-3 matrix on Saaty's scale: lambda' equal within 1e-9 relative is a tie
        // that the earlier row wins, however rounding splits it.
        std::vector<double> scale;
        // Builds the 17 values of the scale, leaving out 1/1 so that 1 is not tried twice. Three
        // cells then make 17^3 = 4913 matrices.
        for (int k = 1; k <= 9; ++k) {
            scale.push_back(k);
            if (k > 1)
                scale.push_back(1.0 / k);
        }
        // The same relative margin that counts as a tie in the choice of the best revision.
        const auto same = [](long double a, long double b) {
            return std::fabs(a - b) <= 1e-9L * std::fabs(b);
        };
        for (const double a12 : scale)
            for (const double a13 : scale)
                for (const double a23 : scale) {
                    const TDiagnosis d =
                        DiagnoseMatrix(AnalyseMatrix(FromUpper(3, {a12, a13, a23}), 3));
                    if (!d.BestRevision)
                        continue;
                    const long double best = d.Judgements[*d.BestRevision].Effect->LambdaMax;
                    for (size_t k = 0; k < d.Judgements.size(); ++k) {
                        const TJudgementDiagnosis& row = d.Judgements[k];
                        // A row whose suggestion is its present value is no candidate, so its
                        // lambda max has no say here.
                        if (!row.Changes)
                            continue;
                        // No candidate may lie below the chosen one by more than the margin.
                        QVERIFY(row.Effect->LambdaMax > best || same(row.Effect->LambdaMax, best));
                        // An equal candidate after the chosen row is allowed; before it, it should
                        // have won.
                        if (k < *d.BestRevision)
                            QVERIFY2(
                                !same(row.Effect->LambdaMax, best),
                                qPrintable(QStringLiteral("%1 %2 %3").arg(a12).arg(a13).arg(a23)));
                    }
                }
    }

    // A reciprocal matrix of order 1 or 2 has no triad and cannot be inconsistent, so the
    // diagnosis does not apply, which is not the same as a failure to converge.
    void ordersOneAndTwo()
    {
        for (const int n : {1, 2}) {
            const TMatrixAnalysis analysis =
                AnalyseMatrix(n == 1 ? TReal2DArray{{1}} : FromUpper(2, {5}), n);
            const TDiagnosis d = DiagnoseMatrix(analysis);
            QVERIFY(d.Converged && !d.Applicable);
            QVERIFY(d.Judgements.empty() && !d.BestRevision);
            const TConsistency c = MeasureConsistency(analysis);
            QVERIFY(!c.Gci && !c.Koczkodaj && !c.KoczkodajTriad && !c.AlonsoLamataThreshold);
            QVERIFY(!c.AlonsoLamataCr && !c.CrAlonsoLamata && !c.AlonsoLamataAcceptable);
            // The ratio is present and zero, unlike the measures above, which have no value at
            // these orders.
            QCOMPARE(double(*c.ConsistencyRatio), 0.0);
        }
    }

    void nonPositiveJudgement()
    {
        TReal2DArray a = Supplier();
        // The valid matrix goes through first: a throw here would end the test before the bad
        // cells are set.
        RequirePositive(a, 3);
        a[2][1] = -9;
        // Two cells are bad now. The one reported is the first row by row, (2, 3), counted from 1,
        // although (3, 2) was changed earlier.
        a[1][2] = 0;
        try {
            RequirePositive(a, 3);
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Judgement (2, 3) is not positive"));
        }
    }

    void nonReciprocalUsesUpperCells()
    {
        TReal2DArray a = Supplier();
        // The upper cell stays 1/5, so the pair is no longer reciprocal and it shows which of its
        // two cells a formula reads.
        a[2][0] = 4; // the partner of 1/5 no longer 5
        const TMatrixAnalysis analysis = AnalyseMatrix(a, 3);
        QVERIFY(!analysis.Reciprocal);
        const TDiagnosis d = DiagnoseMatrix(analysis);
        // m_12 = a_13 * a_32 with a_32 read as 1 / a_23 = 9; a_31 plays no part.
        for (const TJudgementDiagnosis& row : d.Judgements)
            if (row.Row == 0 && row.Column == 1)
                QVERIFY_NEAR(row.ImpliedValue, 1.8, 1e-15);
        // The pair formulas read the upper cells only: GCI and Koczkodaj as for Supplier,
        // up to the geometric means that still take whole rows.
        QVERIFY_NEAR(KoczkodajIndex(a, 3)->Index, 0.4, 1e-15);
    }

    // A solver's failure shows as empty results and a cleared flag, not as an exception, both for
    // the whole matrix and for a single revision.
    void nonConvergence()
    {
        const TMatrixAnalysis analysis = AnalyseMatrix(Supplier(), 3, NeverConverges);
        QVERIFY(!CompareMethods(analysis).Converged);
        const TConsistency c = MeasureConsistency(analysis);
        // None of the measures is given, not even those that need no eigenvalue, such as the
        // Koczkodaj index.
        QVERIFY(!c.LambdaMax && !c.ConsistencyRatio && !c.Gci && !c.Koczkodaj);
        const TDiagnosis d = DiagnoseMatrix(analysis);
        QVERIFY(!d.Converged && d.Judgements.empty() && !d.BestRevision);
        // A revision whose analysis does not converge is no candidate.
        int calls = 0;
        // Lets one call through and fails those after it. The counter is captured by reference, so
        // it keeps counting when the solver object is copied.
        const EigenSolver firstOnly = [&](const TReal2DArray& m, int n, TReal1DArray& wr,
                                          TReal1DArray& wi, TReal2DArray& vl, TReal2DArray& vr) {
            return ++calls <= 1 && AlglibEigenSolver(m, n, wr, wi, vl, vr);
        };
        // The analysis here uses the default solver, so the counter starts with the diagnosis
        // itself.
        const TDiagnosis later = DiagnoseMatrix(AnalyseMatrix(Supplier(), 3), {}, firstOnly);
        QVERIFY(later.Converged);
        QVERIFY(!later.BestRevision);
        // The effect is still recorded for the row, marked as not converged, and that mark is what
        // keeps it out of the choice.
        QVERIFY(!later.Judgements.front().Effect->Converged);
    }

    // Runs the diagnosis over a whole folder and looks at what a revision in one matrix does to
    // the overall ranking.
    void carHierarchy()
    {
        QTemporaryDir dir;
        const QDir samples(test::SamplesDir() + QStringLiteral("/Car"));
        for (const QString& name : samples.entryList(QDir::Files)) {
            QFile source(samples.filePath(name));
            QVERIFY(source.open(QIODevice::ReadOnly));
            // The samples are kept as text and are first written as matrix files, under the same
            // base name.
            test::WriteMatrixFile(
                dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".cry")),
                QString::fromUtf8(source.readAll()));
        }
        const THierarchy hierarchy = LoadPositiveHierarchy(dir.path(), QLatin1Char('.'));
        QCOMPARE(hierarchy.Ranking, (std::vector<int>{1, 3, 4, 2}));
        const std::vector<THierarchyMatrixDiagnosis> diagnoses = DiagnoseHierarchy(hierarchy);
        QCOMPARE(diagnoses.size(), size_t(4));
        const THierarchyMatrixDiagnosis& reliability = diagnoses[2];
        const TJudgementDiagnosis& best =
            reliability.Diagnosis.Judgements[*reliability.Diagnosis.BestRevision];
        QCOMPARE(best.Row, 1);
        QCOMPARE(best.Column, 2);
        QCOMPARE(best.Value, 0.5);
        QCOMPARE(best.Suggestion, 1.0);
        // The revision keeps the order within its own matrix and still changes the overall one:
        // objects 2 and 4 end at 0.2165 and 0.2164, so a small shift is enough to swap them.
        QVERIFY(!best.Effect->RankingChanges);
        QVERIFY(reliability.OverallRankingChanges);
        QCOMPARE(*reliability.OverallRankingAfter, (std::vector<int>{1, 3, 2, 4}));
        QVERIFY_NEAR((*reliability.OverallAfter)[1], 0.2165, 5e-5);
        QVERIFY_NEAR((*reliability.OverallAfter)[3], 0.2164, 5e-5);
        // The other three best revisions leave the overall order alone, so the flag is tied to the
        // one matrix.
        for (const size_t p : {size_t(0), size_t(1), size_t(3)})
            QVERIFY(!diagnoses[p].OverallRankingChanges);

        // The matrices are diagnosed side by side; the result is that of one pass in file
        // order, matrix by matrix.
        for (size_t p = 0; p < diagnoses.size(); ++p) {
            // Diagnosed again on its own as the reference, so a result stored under the wrong
            // matrix would show.
            const TDiagnosis alone = DiagnoseMatrix(hierarchy.Matrices[p].Analysis);
            QCOMPARE(diagnoses[p].Diagnosis.BestRevision, alone.BestRevision);
            QCOMPARE(diagnoses[p].Diagnosis.Judgements.size(), alone.Judgements.size());
            for (size_t k = 0; k < alone.Judgements.size(); ++k)
                QCOMPARE(diagnoses[p].Diagnosis.Judgements[k].Deviation,
                         alone.Judgements[k].Deviation);
        }

        const THierarchyMethods methods = CompareHierarchyMethods(hierarchy);
        QCOMPARE(methods.Matrices.size(), size_t(4));
        // The first method is the one the hierarchy itself is computed with, so its overall
        // priorities must be identical and not merely near.
        QCOMPARE(*methods.Overall[0], hierarchy.Overall);
        for (const auto& overall : methods.Overall) {
            long double sum = 0;
            for (const long double p : *overall)
                sum += p;
            QVERIFY_NEAR(sum, 1, 1e-12);
        }
    }

    /// One reading of a folder tells what LoadHierarchy and LoadPositiveHierarchy each make
    /// of it, also where a refused judgement and a broken file come in either order.
    void oneLoadForBothRules_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("comfort");
        // These must match the rows in the sample files blank for blank, since they are also the
        // texts searched for; a row not found would be left as it is.
        const QString priceRow = "    1    3    5    2", comfortRow = "    1    2  0.2    3";
        QTest::newRow("as sampled") << priceRow << comfortRow;
        QTest::newRow("negative") << "    1   -3    5    2" << comfortRow;
        // "0,2" is broken because the files are read with a point as the decimal separator. The
        // negative value comes first in file order here and second in the next case.
        QTest::newRow("negative, then broken") << "    1   -3    5    2"
                                               << "    1    2  0,2    3";
        QTest::newRow("broken, then negative") << "    1    3  5,5    2"
                                               << "    1   -2  0.2    3";
        // Zero is a refused judgement too, in this case in the matrix read later.
        QTest::newRow("zero in the last") << priceRow << "    1    2    0    3";
        QTest::newRow("missing") << priceRow << "    1    ?  0.2    3";
        QTest::newRow("negative, then missing") << "    1   -3    5    2"
                                                << "    1    ?  0.2    3";
    }
    void oneLoadForBothRules()
    {
        QFETCH(QString, price);
        QFETCH(QString, comfort);
        QTemporaryDir dir;
        const QDir samples(test::SamplesDir() + QStringLiteral("/Car"));
        for (const QString& name : samples.entryList(QDir::Files)) {
            QFile source(samples.filePath(name));
            QVERIFY(source.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(source.readAll());
            text.replace("    1    3    5    2", price).replace("    1    2  0.2    3", comfort);
            test::WriteMatrixFile(
                dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".cry")), text);
        }
        // Turns a load into a text, the size of the ranking or the error message, so that
        // successes and failures can be compared in one way.
        const auto outcome = [](const std::function<THierarchy()>& load) {
            try {
                return QStringLiteral("ranking %1").arg(load().Ranking.size());
            } catch (const std::exception& error) {
                return QString::fromUtf8(error.what());
            }
        };
        // Does the same for the stored outcome of the double load. The value is looked at just
        // when there is no error, so it may be null otherwise.
        const auto told = [](const std::exception_ptr& error, const THierarchy* value) {
            try {
                if (error)
                    std::rethrow_exception(error);
                return QStringLiteral("ranking %1").arg(value->Ranking.size());
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
        };
        const TNumberStyle style(QLatin1Char('.'));
        const THierarchyLoads loads =
            LoadHierarchyBothWays(dir.path(), style, TMissingMethod::Llsm);
        const THierarchy* value = loads.Hierarchy ? &*loads.Hierarchy : nullptr;
        const auto any = [&] {
            return LoadHierarchy(dir.path(), QLatin1Char('.'), AlglibEigenSolver,
                                 TMissingMethod::Llsm);
        };
        QCOMPARE(told(loads.Error, value), outcome(any));
        // The second rule has an error of its own, because a folder can load under the general
        // rule and still be refused for a judgement that is not positive.
        QCOMPARE(told(loads.PositiveError, value),
                 outcome([&] { return LoadPositiveHierarchy(dir.path(), style); }));
        // Same message or size is not enough for a success, so the overall priorities are compared
        // as well.
        if (!loads.Error)
            QCOMPARE(value->Overall, any().Overall);
    }

    void hierarchyErrorIsTheFirstMatrixInFileOrder()
    {
        // Matrices of orders 3, 4 and 5; a solver that fails from order 4 on: the error is
        // the order-4 matrix's, as one pass in file order meets it first.
        THierarchy hierarchy;
        // The hierarchy is put together in memory instead of being loaded, so the flag that it has
        // been analysed has to be set by hand.
        hierarchy.Analysed = true;
        for (const int n : {3, 4, 5}) {
            THierarchyMatrix matrix;
            matrix.Criterion = int(hierarchy.Matrices.size());
            matrix.Analysis =
                AnalyseMatrix(FromUpper(n, std::vector<double>(size_t(n * (n - 1) / 2), 1)), n);
            hierarchy.Matrices.push_back(std::move(matrix));
        }
        const EigenSolver failing = [](const TReal2DArray& a, int n, TReal1DArray& wr,
                                       TReal1DArray& wi, TReal2DArray& vl, TReal2DArray& vr) {
            // Throws instead of returning false, since it is the way an exception leaves the
            // parallel work that matters. The message tells which matrix it came from.
            if (n >= 4)
                throw std::runtime_error("order " + std::to_string(n));
            return AlglibEigenSolver(a, n, wr, wi, vl, vr);
        };
        // Orders 4 and 5 both fail, and which fails first depends on how the threads are
        // scheduled. Repeating the run makes it likely that a wrong choice shows up.
        for (int run = 0; run < 20; ++run) {
            try {
                DiagnoseHierarchy(hierarchy, {}, failing);
                QFAIL("no error");
            } catch (const std::runtime_error& error) {
                QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("order 4"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(DiagnosisTest)
#include "tst_diagnosis.moc"
