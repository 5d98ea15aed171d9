// SPDX-License-Identifier: MIT
#include "kelm/data/MatrixWriter.h"
#include "kelm/documents/HierarchyDraft.h"
#include "kelm/documents/JudgementMatrix.h"
#include "kelm/documents/MatrixSaving.h"

#include <QTest>

#include <cmath>

using kelm::TJudgementMatrix;

/// The editor's and the builder's models without their windows: typed judgements, the
/// reciprocal rules, the order and the entry names of a hierarchy folder.
class TestJudgementModels : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a typed text, the decimal separator of the locale and the value expected.
    // Zero can stand for a refusal because zero itself is refused as a judgement.
    void parsesTypedJudgements_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<double>("value"); // 0: refused
        QTest::newRow("whole") << "3" << QChar('.') << 3.0;
        QTest::newRow("fraction") << "1/3" << QChar('.') << 1.0 / 3;
        QTest::newRow("blanks") << " 1 / 7 " << QChar('.') << 1.0 / 7;
        QTest::newRow("comma") << "2,5" << QChar(',') << 2.5;
        // A point is accepted whatever the separator, so a text copied from elsewhere still reads
        // as 2.5.
        QTest::newRow("point with a comma locale") << "2.5" << QChar(',') << 2.5;
        // The separator also counts inside the denominator: 1 / 2.5 = 0.4.
        QTest::newRow("fraction of a decimal") << "1/2,5" << QChar(',') << 0.4;
        QTest::newRow("below one") << "0.5" << QChar('.') << 0.5;
        // A fraction has to have 1 as its numerator, so 2/3 is refused though its value is a
        // positive number.
        QTest::newRow("not 1/k") << "2/3" << QChar('.') << 0.0;
        QTest::newRow("zero") << "0" << QChar('.') << 0.0;
        // Refused as text, before a division could give an infinite judgement.
        QTest::newRow("divided by zero") << "1/0" << QChar('.') << 0.0;
        QTest::newRow("negative") << "-2" << QChar('.') << 0.0;
        // A general number parser would take this as 1000, so the accepted syntax has to be
        // narrower than that of such a parser.
        QTest::newRow("exponent") << "1e3" << QChar('.') << 0.0;
        QTest::newRow("empty") << "" << QChar('.') << 0.0;
        QTest::newRow("text") << "abc" << QChar('.') << 0.0;
    }

    void parsesTypedJudgements()
    {
        QFETCH(QString, typed);
        QFETCH(QChar, separator);
        QFETCH(double, value);
        const std::optional<double> parsed = kelm::ParseJudgement(typed, separator);
        if (value == 0) {
            QVERIFY(!parsed);
        } else {
            QVERIFY(parsed);
            // QCOMPARE on doubles allows a tiny relative difference, which matters for 1/3 and
            // 1/7, as they have no exact binary form.
            QCOMPARE(*parsed, value);
        }
    }

    // Covers the way back from number to text, and the difference between a value being on the
    // scale and being storable.
    void showsAndStoresJudgements()
    {
        QCOMPARE(kelm::JudgementText(1.0 / 3, ','), QStringLiteral("1/3"));
        QCOMPARE(kelm::JudgementText(2.5, ','), QStringLiteral("2,5"));
        // The value 0.3003 is shown through its inverse, 3.33, since that is the short form; as a
        // decimal it would not end.
        QCOMPARE(kelm::JudgementText(1 / 3.33, '.'), QStringLiteral("1/3.33"));
        // Nine whole steps, 1 to 9, and the eight inverses 1/2 to 1/9; 1 has no separate inverse.
        QCOMPARE(kelm::SaatyScaleTexts().size(), 17);
        for (const QString& text : kelm::SaatyScaleTexts()) {
            // Dereferenced without a check, as each text offered by the scale must be one that the
            // parser accepts with a point as separator.
            const double value = *kelm::ParseJudgement(text, '.');
            QVERIFY(kelm::IsOnSaatyScale(value));
            QVERIFY2(!kelm::JudgementProblem(value), qPrintable(text));
        }
        QVERIFY(!kelm::IsOnSaatyScale(2.7));
        // Being off the scale is no problem in itself: 2.7 fits the file format, so it may be
        // stored.
        QVERIFY(!kelm::JudgementProblem(2.7));
        QVERIFY(kelm::JudgementProblem(1.0 / 12)); // 1/k is written as k/10: k < 10
        QVERIFY(kelm::JudgementProblem(123456));   // more than five characters
    }

    // Changes of order keep the judgements between items that stay, and give new items a judgement
    // of 1 with the others.
    void orderKeepsTheLeadingJudgements()
    {
        TJudgementMatrix matrix(3);
        matrix.SetJudgement(0, 2, 5);
        matrix.SetName(2, QStringLiteral("В"));
        matrix.SetOrder(5);
        QCOMPARE(matrix.Value(0, 2), 5.0);
        // SetJudgement writes both cells of a pair: 5 at (0, 2) puts 1/5 at (2, 0).
        QCOMPARE(matrix.Value(2, 0), 0.2);
        QCOMPARE(matrix.Value(4, 1), 1.0);
        QCOMPARE(matrix.Names(), (QStringList{"", "", "В", "", ""}));
        // Going down to 2 drops the third item. Going back to 3 creates a new one, so the 5 set
        // earlier must not reappear.
        matrix.SetOrder(2);
        matrix.SetOrder(3);
        QCOMPARE(matrix.Value(0, 2), 1.0); // the item dropped took its judgements along
        QVERIFY(matrix.Deviations().empty());
    }

    // One matrix breaks each rule once: 3 * 0.5 = 1.5 is not reciprocal, -2 and -0.5 multiply to 1
    // but are negative, and the middle diagonal cell is 2. The pair (1, 2) is in order and is not
    // listed.
    void listsWhatBreaksTheRules()
    {
        TJudgementMatrix matrix({{1, 3, -2}, {0.5, 2, 1}, {-0.5, 1, 1}}, 3, {}, {});
        const std::vector<kelm::TRuleDeviation> deviations = matrix.Deviations();
        QCOMPARE(deviations.size(), size_t(3));
        QCOMPARE(deviations[0].What, kelm::TRuleDeviation::NotReciprocal);
        QCOMPARE(deviations[1].What, kelm::TRuleDeviation::NotPositive);
        QCOMPARE(deviations[2].What, kelm::TRuleDeviation::Diagonal);
        // Rebuilds the lower cells from the upper ones and puts 1 on the diagonal. That settles
        // two deviations, but the sign of -2 is the user's to correct.
        matrix.Normalise();
        QCOMPARE(matrix.Value(1, 0), 1.0 / 3);
        QCOMPARE(matrix.Value(1, 1), 1.0);
        QCOMPARE(matrix.Deviations().size(), size_t(1)); // a negative judgement stays
    }

    void keptFieldsWriteNoValueThatIsNoJudgement()
    {
        // A file's fields kept, one pair then set to a value that no field holds: written as
        // 1/(10 v) it would read back as another judgement (-0.05, or 2 for 1/20). The writer
        // refuses the cell, as it refuses the value among canonical judgements.
        const kelm::TReal2DArray file{{1, 3, 0.5}, {0, 1, 4}, {0, 0, 1}};
        // Two ways to be unwritable: a negative value, and a positive one too small for the
        // fields.
        for (const double value : {-2.0, 0.05}) {
            TJudgementMatrix matrix({{1, 3, 0.5}, {1.0 / 3, 1, 4}, {2, 0.25, 1}}, 3, "G",
                                    {"A", "B", "C"});
            // The fields have zeros below the diagonal where the matrix has the completed values,
            // so the matrix now carries both the numbers it computes with and the cells as they
            // stood in the file.
            matrix.KeepFields(file);
            matrix.SetJudgement(0, 2, value);
            // Setting one pair must not drop the kept fields, or the encoding below would no
            // longer be that of a file's own fields.
            QVERIFY(matrix.KeepsFields());
            const auto encoded = kelm::EncodeMatrixFields(matrix.Fields(), matrix.Goal(),
                                                          matrix.Names(), QLatin1Char('.'));
            // get_if gives null when the result holds encoded bytes, so the check on the pointer
            // is what shows that the writer refused.
            const auto* refusal = std::get_if<kelm::TMatrixRefusal>(&encoded);
            QVERIFY2(refusal, qPrintable(QString::number(value)));
            QCOMPARE(refusal->Reason, kelm::MatrixRefusalReason::NotAJudgement);
            // The refusal counts from 1, as a user does: the cell set as (0, 2) is reported as row
            // 1, column 3.
            QCOMPARE(refusal->Row, 1);
            QCOMPARE(refusal->Column, 3);
        }
    }

    // Entry names are made from the criteria's names, with a number in front that puts the files
    // in their order.
    void entryNamesSortIntoTheirRoles()
    {
        // Three criteria and two objects. The third criterion is left unnamed, to see the name its
        // file gets then.
        kelm::THierarchyDraft draft(3, 2);
        draft.RenameCriterion(0, QStringLiteral("Цена/качество"));
        draft.RenameCriterion(1, QStringLiteral("  .скрытый "));
        // A slash would be taken as a folder and a leading dot would hide the file, so the first
        // becomes "_" and the dot goes together with the blanks around the name.
        QCOMPARE(draft.EntryNames(), (QStringList{"0 Критерии.cry", "1 Цена_качество.cry",
                                                  "2 скрытый.cry", "3 Критерий 3.cry"}));
        // With ten criteria the numbers take two digits; otherwise "10" would sort before "2" and
        // the files would change roles.
        draft.SetCriteriaCount(10);
        QCOMPARE(draft.EntryName(0), QStringLiteral("00 Критерии.cry"));
        QCOMPARE(draft.EntryName(10), QStringLiteral("10 Критерий 10.cry"));

        // Objects share their names; an objects matrix carries its criterion as its goal.
        draft.RenameObject(1, QStringLiteral("Б"));
        const TJudgementMatrix entry = draft.EntryMatrix(1);
        // The goal keeps the slash that the file name had to give up: the replacement is for the
        // file system and does not touch the criterion's name.
        QCOMPARE(entry.Goal(), QStringLiteral("Цена/качество"));
        QCOMPARE(entry.Names(), (QStringList{"", "Б"}));
        QCOMPARE(entry.Order(), 2);
    }
};

QTEST_GUILESS_MAIN(TestJudgementModels)
#include "tst_judgementmodels.moc"
