// SPDX-License-Identifier: MIT
// The editor's matrix with empty cells: completed from the known judgements, kept connected,
// written as "?" and read back.
#include "kelm/documents/JudgementMatrix.h"
#include "kelm/documents/MatrixSaving.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <variant>

using kelm::TJudgementMatrix;
using kelm::TReal2DArray;

namespace
{

// A complete reciprocal matrix of order 5. It leaves enough known judgements for cells to be
// emptied without cutting any item off.
TJudgementMatrix Saaty5()
{
    // The fractions are written with "1." because 1 / 5 in integers would be 0.
    const TReal2DArray a{{1, 1. / 5, 3, 1. / 2, 5},
                         {5, 1, 7, 1, 7},
                         {1. / 3, 1. / 7, 1, 1. / 4, 3},
                         {2, 1, 4, 1, 7},
                         {1. / 5, 1. / 7, 1. / 3, 1. / 7, 1}};
    return TJudgementMatrix(a, 5, QStringLiteral("Пример"),
                            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D"), QStringLiteral("E")});
}

} // namespace

// SetMissing returns a problem text when it refuses and nothing when it succeeds, so
// "!m.SetMissing(...)" in these tests means that the cell was emptied.
class TestMissingJudgements : public QObject
{
    Q_OBJECT

private slots:
    void emptyCellsHoldTheCompletion()
    {
        TJudgementMatrix m = Saaty5();
        QVERIFY(!m.SetMissing(0, 2));
        QVERIFY(!m.SetMissing(1, 4));
        // A pair goes missing as a whole: emptying (0, 2) makes (2, 0) missing too.
        QVERIFY(m.IsMissing(2, 0) && m.IsMissing(1, 4));
        // The LLSM completion of the known judgements.
        QVERIFY(std::fabs(m.Value(0, 2) - 1.671099) < 1e-6);
        // The completion is not held to the scale, so it may exceed 9. The tolerance is wider here
        // because the figure is given to fewer decimals.
        QVERIFY(std::fabs(m.Value(1, 4) - 15.43189) < 1e-5);
        // The completed cells stay reciprocal, though neither was typed.
        QVERIFY(std::fabs(m.Value(0, 2) * m.Value(2, 0) - 1) < 1e-12);
        // A completed value off the scale is no deviation of the user's.
        for (const kelm::TRuleDeviation& d : m.Deviations())
            QVERIFY(!(d.Row == 1 && d.Column == 4));
        // Typing a judgement again fills the pair; the other stays completed.
        m.SetJudgement(1, 4, 7);
        // A typed judgement replaces the completion, and the pair counts as known from then on.
        QVERIFY(!m.IsMissing(1, 4));
        QVERIFY(m.IsMissing(0, 2));
        QCOMPARE(m.Value(1, 4), 7.0);
    }

    // The known judgements have to link all items, because a completion between two separate
    // groups would have nothing to go by.
    void disconnectingCellIsRefused()
    {
        TJudgementMatrix m(3);
        // Items 1 and 2 are still linked through item 3, so this cell may be emptied.
        QVERIFY(!m.SetMissing(0, 1));
        // Now item 1 would have no judgement left with either of the others. The message names the
        // two groups, counting items from 1.
        const std::optional<QString> problem = m.SetMissing(0, 2);
        QCOMPARE(problem.value_or(QString()),
                 QStringLiteral("Элементы 1 и 2, 3 не сравниваются между собой: добавьте "
                                "суждение между группами"));
        // A refusal leaves the cell as it was.
        QVERIFY(!m.IsMissing(0, 2));
    }

    // Takes the matrix through its bytes and a real file, with the same number style on both
    // sides.
    void savedAsQuestionMarkAndReadBack()
    {
        TJudgementMatrix m = Saaty5();
        QVERIFY(!m.SetMissing(0, 2));
        const auto encoded = kelm::EncodeMatrixDocument(m, kelm::TNumberStyle(QLatin1Char('.')));
        QVERIFY(std::holds_alternative<QByteArray>(encoded));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.cry"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(std::get<QByteArray>(encoded));
        // Closed before reading, since bytes still in the buffer would not be in the file yet.
        file.close();
        const TJudgementMatrix read =
            kelm::ReadJudgements(path, kelm::TNumberStyle(QLatin1Char('.')));
        QVERIFY(read.IsMissing(0, 2));
        QCOMPARE(read.Value(1, 4), 7.0);
        // The value is completed anew from the judgements read. Agreement this close also shows
        // that fractions such as 1/3 came through the text form unharmed, as a rounded one would
        // shift the completion.
        QVERIFY(std::fabs(read.Value(0, 2) - m.Value(0, 2)) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(TestMissingJudgements)
#include "tst_missingjudgements.moc"
