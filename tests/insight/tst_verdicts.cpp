// SPDX-License-Identifier: MIT
// The consistency verdicts: each names its rule and limit, and where they disagree one line
// says so, under either decimal separator.
#include "kelm/insight/Consistency.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/MethodsWriters.h"
#include "kelm/insight/Verdicts.h"

#include <QTest>

namespace
{

// Checks how the consistency measures of a comparison matrix become verdicts and then Russian
// text. Matrices written in the code are analysed, measured and turned into verdicts, whose
// wording, limits and order are compared; the last test looks for the same sentences in the
// methods report. Measure joins the first two steps and takes the row count as the order, so its
// matrix must be square. Disputed serves the two tests that need the rules to disagree.
kelm::TConsistency Measure(const kelm::TReal2DArray& matrix)
{
    return kelm::MeasureConsistency(kelm::AnalyseMatrix(matrix, int(matrix.size())));
}

/// CR 0.0930: within the program's 0.1, beyond Saaty's 0.05 for n = 3.
const kelm::TReal2DArray Disputed = {{1, 4, 6}, {0.25, 1, 4}, {1.0 / 6, 0.25, 1}};

} // namespace

class VerdictsTest : public QObject
{
    Q_OBJECT

private slots:
    // Both rows hold the same four sentences in the order the verdicts must come; only the decimal
    // separator differs, so a limit that ignores it fails one row.
    void rulesNameTheirLimits_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("point") << QChar('.')
                               << QStringList{"ОС ≤ 0.1 (правило программы): приемлемо",
                                              "ОС ≤ 0.05 (рекомендация Саати для n = 3): "
                                              "неприемлемо",
                                              "GCI ≤ 0.31 (Агуарон и Морено-Хименес): неприемлемо",
                                              "λmax ≤ 3.0958 (Алонсо и Ламата): неприемлемо"};
        QTest::newRow("comma") << QChar(',')
                               << QStringList{"ОС ≤ 0,1 (правило программы): приемлемо",
                                              "ОС ≤ 0,05 (рекомендация Саати для n = 3): "
                                              "неприемлемо",
                                              "GCI ≤ 0,31 (Агуарон и Морено-Хименес): неприемлемо",
                                              "λmax ≤ 3,0958 (Алонсо и Ламата): неприемлемо"};
    }
    // Disputed has λmax of about 3.108, over 3.0958, and its CR of 0.0930 lies between 0.05 and
    // 0.1. The program's rule therefore accepts it while the other three reject it.
    void rulesNameTheirLimits()
    {
        QFETCH(QChar, separator);
        QFETCH(QStringList, texts);
        const kelm::TConsistency c = Measure(Disputed);
        const std::vector<kelm::TVerdict> verdicts = kelm::ConsistencyVerdicts(3, c);
        QStringList got;
        for (const kelm::TVerdict& verdict : verdicts)
            got << kelm::VerdictText(verdict, separator);
        // Comparing whole lists also fixes the number of verdicts and their order, which the tests
        // below rely on when they index them.
        QCOMPARE(got, texts);
        const std::optional<QString> note = kelm::VerdictsNote(verdicts, separator);
        // The note is optional and is dereferenced below, so its presence has to be checked first.
        QVERIFY(note);
        QVERIFY2(note->contains(QStringLiteral("приемлемо по ОС ≤ %1 (правило программы);")
                                    .arg(separator == ',' ? "0,1" : "0.1")),
                 qPrintable(*note));
        QVERIFY(!note->contains('\n'));
    }

    void limitsFollowTheOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("saaty");
        QTest::addColumn<QString>("gci");
        QTest::newRow("four") << 4 << "ОС ≤ 0.08 (рекомендация Саати для n = 4)"
                              << "GCI ≤ 0.35 (Агуарон и Морено-Хименес)";
        QTest::newRow("six") << 6 << "ОС ≤ 0.1 (рекомендация Саати для n = 6)"
                             << "GCI ≤ 0.37 (Агуарон и Морено-Хименес)";
    }
    void limitsFollowTheOrder()
    {
        QFETCH(int, order);
        QFETCH(QString, saaty);
        QFETCH(QString, gci);
        kelm::TReal2DArray matrix(size_t(order), std::vector<double>(size_t(order), 1.0));
        // The pair 2 and 0.5 keeps the matrix reciprocal but not quite consistent: the first
        // element is twice the second, yet both equal all the others.
        matrix[0][1] = 2;
        matrix[1][0] = 0.5;
        const std::vector<kelm::TVerdict> verdicts =
            kelm::ConsistencyVerdicts(order, Measure(matrix));
        // A failed QCOMPARE leaves the test, so the indexing below is reached only with four
        // verdicts present.
        QCOMPARE(verdicts.size(), size_t(4));
        QCOMPARE(kelm::VerdictRule(verdicts[1], '.'), saaty);
        QCOMPARE(kelm::VerdictRule(verdicts[2], '.'), gci);
        // An almost consistent matrix passes every rule: no note.
        QVERIFY(!kelm::VerdictsNote(verdicts, '.'));
    }

    void smallOrdersHaveTheProgramRuleOnly()
    {
        const std::vector<kelm::TVerdict> verdicts =
            kelm::ConsistencyVerdicts(2, Measure({{1, 5}, {0.2, 1}}));
        // A reciprocal matrix of order 2 is always consistent, here 5 × 0.2 = 1, so one verdict is
        // expected and it must accept.
        QCOMPARE(verdicts.size(), size_t(1));
        QCOMPARE(verdicts[0].Rule, kelm::TVerdict::TRule::Program);
        QVERIFY(verdicts[0].Acceptable);
    }

    void methodsReportStatesTheVerdicts()
    {
        kelm::TMatrixDocument document;
        document.File = QStringLiteral("Disputed.cry");
        document.Analysis = kelm::AnalyseMatrix(Disputed, 3);
        document.Names = QStringList{"A", "B", "C"};
        const QStringList lines =
            kelm::MethodsText(document, kelm::CompareMethods(document.Analysis),
                              kelm::MeasureConsistency(document.Analysis), ',');
        // indexOf gives -1 for a missing heading, and 0 is refused too because the measures must
        // stand above it.
        const qsizetype head = lines.indexOf(QStringLiteral("Оценки согласованности:"));
        QVERIFY(head > 0);
        QCOMPARE(lines.value(head + 1),
                 QStringLiteral("  ОС ≤ 0,1 (правило программы): приемлемо"));
        // The four verdicts fill head + 1 to head + 4, so the note comes fifth. value() yields an
        // empty string past the end, so a short report fails here without an out-of-range access.
        QVERIFY(lines.value(head + 5).startsWith(QStringLiteral("  Правила расходятся")));
        // The measures above the verdicts say it in the same words.
        QVERIFY(lines.filter(QStringLiteral("допустимо")).isEmpty());
        // The first line with GCI is the measure, not the verdict further down, which words its
        // limit as "GCI ≤ 0,31".
        QVERIFY2(lines.filter(QStringLiteral("GCI"))
                     .value(0)
                     .endsWith(QStringLiteral("предел 0,31: неприемлемо")),
                 qPrintable(lines.filter(QStringLiteral("GCI")).value(0)));
    }
};

QTEST_GUILESS_MAIN(VerdictsTest)
#include "tst_verdicts.moc"
