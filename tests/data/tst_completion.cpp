// SPDX-License-Identifier: MIT
#include "kelm/analysis/Arithmetic.h"
#include "kelm/data/Completion.h"

#include <QTest>

#include <cmath>

using kelm::TReal2DArray;

namespace
{

// Seventeen significant digits tell any two unequal doubles apart, so comparing these texts allows
// no tolerance, and a failure prints the whole matrix.
QString Show(const TReal2DArray& m)
{
    QStringList rows;
    for (const auto& row : m) {
        QStringList cells;
        for (double v : row)
            cells << QString::number(v, 'g', 17);
        rows << cells.join(", ");
    }
    return rows.join(" / ");
}

} // namespace

// Qt Test runs each function once per row of the _data function with the same name. The rows spell
// out the rule for a cell v on or above the diagonal: below 1 it becomes 1/(10v), and the cell
// mirrored across the diagonal takes 10v.
class CompletionTest : public QObject
{
    Q_OBJECT

private slots:
    void completes_data();
    void completes();
    void zeroOnOrAboveDiagonalFails_data();
    void zeroOnOrAboveDiagonalFails();
    void matrixSmallerThanOrderIsRejected();
};

void CompletionTest::completes_data()
{
    QTest::addColumn<TReal2DArray>("parsed");
    QTest::addColumn<TReal2DArray>("completed");

    // 0.5 becomes 1/5 with 5 opposite, and 0.9 becomes 1/9 with 9 opposite. The empty cell below 3
    // is filled with 1/3.
    QTest::newRow("typical order 3, lower triangle empty")
        << TReal2DArray{{1, 3, 0.5}, {0, 1, 0.9}, {0, 0, 1}}
        << TReal2DArray{{1, 3, 0.2}, {1.0 / 3, 1, 1.0 / 9}, {5, 9, 1}};
    // The 7 gives way to 3.33 because its upper cell 0.333 is below 1. The 0.5 opposite 4 stays,
    // although it is not 1/4, because an upper value of at least 1 fills only an empty partner.
    QTest::newRow("diagonal fraction, overwritten and kept partners, diagonal 2")
        << TReal2DArray{{0.1, 0.333, 4}, {7, 2, 0.05}, {0.5, 0, 1}}
        << TReal2DArray{{1, 1 / 3.33, 4}, {3.33, 2, 2}, {0.5, 0.5, 1}};
    QTest::newRow("upper 0.1 is equal importance on both sides")
        << TReal2DArray{{1, 0.1}, {0, 1}} << TReal2DArray{{1, 1}, {1, 1}};
    QTest::newRow("full reciprocal form is misread")
        << TReal2DArray{{1, 0.333}, {3, 1}} << TReal2DArray{{1, 1 / 3.33}, {3.33, 1}};
    QTest::newRow("diagonal 0.05 becomes 2") << TReal2DArray{{0.05}} << TReal2DArray{{2}};
    QTest::newRow("diagonal 0.5 becomes 0.2") << TReal2DArray{{0.5}} << TReal2DArray{{0.2}};
    QTest::newRow("order 1 keeps 1") << TReal2DArray{{1}} << TReal2DArray{{1}};
    QTest::newRow("order 1, 0.2 becomes 0.5") << TReal2DArray{{0.2}} << TReal2DArray{{0.5}};
    // The sign is carried through: 10 * -0.4 = -4, and its reciprocal is -0.25.
    QTest::newRow("negative upper value")
        << TReal2DArray{{1, -0.4}, {0, 1}} << TReal2DArray{{1, -0.25}, {-4, 1}};
    QTest::newRow("order 0 visits nothing") << TReal2DArray{} << TReal2DArray{};
}

void CompletionTest::completes()
{
    QFETCH(TReal2DArray, parsed);
    QFETCH(TReal2DArray, completed);

    TReal2DArray m = parsed;
    kelm::CompleteJudgementMatrix(m, static_cast<int>(m.size()));
    QCOMPARE(Show(m), Show(completed));
}

void CompletionTest::zeroOnOrAboveDiagonalFails_data()
{
    QTest::addColumn<TReal2DArray>("parsed");
    QTest::addColumn<TReal2DArray>("afterError");

    // The matrix is changed in place and is not restored on an error. The 0.5 before the zero is
    // already 0.2, while the cell opposite 3 is still empty because its row was not reached.
    QTest::newRow("zero above the diagonal") << TReal2DArray{{0.5, 3, 0}, {0, 1, 0.9}, {0, 0, 1}}
                                             << TReal2DArray{{0.2, 3, 0}, {0, 1, 0.9}, {0, 0, 1}};
    // The partner of a fraction is written at once, so the 5 is there before the zero on the
    // diagonal stops the work.
    QTest::newRow("zero on the diagonal, cells before rewritten")
        << TReal2DArray{{1, 0.5}, {0, 0}} << TReal2DArray{{1, 0.2}, {5, 0}};
    QTest::newRow("negative zero above the diagonal")
        << TReal2DArray{{1, -0.0}, {0, 1}} << TReal2DArray{{1, -0.0}, {-0.0, 1}};
    QTest::newRow("order 1 zero") << TReal2DArray{{0}} << TReal2DArray{{0}};
}

void CompletionTest::zeroOnOrAboveDiagonalFails()
{
    QFETCH(TReal2DArray, parsed);
    QFETCH(TReal2DArray, afterError);

    TReal2DArray m = parsed;
    try {
        kelm::CompleteJudgementMatrix(m, static_cast<int>(m.size()));
        // Reached only when nothing was thrown. An exception of another type is not caught below
        // and fails the test too.
        QFAIL("no error raised");
    } catch (const kelm::ArithmeticError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Floating point division by zero"));
    }
    QCOMPARE(Show(m), Show(afterError));
}

void CompletionTest::matrixSmallerThanOrderIsRejected()
{
    TReal2DArray m{{1, 2}, {0, 1}};
    // First there are too few rows for the order, then enough rows but one that is too short; both
    // must be refused rather than read past the end.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, kelm::CompleteJudgementMatrix(m, 3));
    TReal2DArray shortRow{{1, 2}, {0}};
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, kelm::CompleteJudgementMatrix(shortRow, 2));
}

QTEST_GUILESS_MAIN(CompletionTest)
#include "tst_completion.moc"
