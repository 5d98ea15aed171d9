// SPDX-License-Identifier: MIT
// The questionnaire's order of pairs and the matrix of its answers so far.
#include "kelm/documents/Questionnaire.h"

#include "kelm/analysis/IncompleteMatrix.h"

#include <QTest>

#include <set>

using kelm::TJudgementMatrix;
using kelm::TQuestionnaire;

class TestQuestionnaire : public QObject
{
    Q_OBJECT

private slots:
    /// Every pair once, and the first n - 1 connect every item: no earlier answer count
    /// would (a tree of n items has n - 1 edges).
    void firstAnswersConnectEveryItem()
    {
        for (int n = 1; n <= TJudgementMatrix::MaxOrder; ++n) {
            const std::vector<std::pair<int, int>> pairs = kelm::QuestionnairePairs(n);
            QCOMPARE(int(pairs.size()), n * (n - 1) / 2);
            QCOMPARE(std::set(pairs.begin(), pairs.end()).size(), pairs.size());
            kelm::TJudgementMask known(size_t(n), std::vector<bool>(size_t(n), false));
            for (int i = 0; i < n; ++i)
                known[size_t(i)][size_t(i)] = true;
            for (int k = 0; k < n - 1; ++k) {
                const auto [i, j] = pairs[size_t(k)];
                QVERIFY(i < j && j < n);
                known[size_t(i)][size_t(j)] = known[size_t(j)][size_t(i)] = true;
            }
            QCOMPARE(kelm::ComparisonGroups(known, n).size(), size_t(1));
        }
    }

    /// The answers so far: none until they connect the items; then the asked pairs as
    /// answered, the others missing and completed; the start's judgements as first answers.
    void answersSoFar()
    {
        TJudgementMatrix start({{1, 3, 5, 1}, {1. / 3, 1, 2, 1}, {0.2, 0.5, 1, 1}, {1, 1, 1, 1}}, 4,
                               QStringLiteral("Цель"), {"A", "B", "C", "D"});
        QVERIFY(!start.SetMissing(0, 3));
        TQuestionnaire questionnaire(start);
        QCOMPARE(questionnaire.Count(), 6);
        QCOMPARE(questionnaire.IndexOf(3, 2), std::optional<int>(2));
        QCOMPARE(questionnaire.IndexOf(1, 1), std::nullopt);
        // A missing pair starts as equal, the others as the matrix has them.
        QCOMPARE(questionnaire.Answer(*questionnaire.IndexOf(0, 3)), 1.0);
        QCOMPARE(questionnaire.Answer(*questionnaire.IndexOf(0, 2)), 5.0);

        questionnaire.Ask(0);
        questionnaire.SetAnswer(1, 4);
        QVERIFY(!questionnaire.Answers());
        questionnaire.SetAnswer(2, 1. / 3);
        const std::optional<TJudgementMatrix> chain = questionnaire.Answers();
        QVERIFY(chain);
        QCOMPARE(chain->Goal(), QStringLiteral("Цель"));
        QCOMPARE(chain->Names().value(3), QStringLiteral("D"));
        QCOMPARE(chain->Value(1, 2), 4.0);
        QVERIFY(!chain->IsMissing(2, 3));
        // A chain's completion is the product along it: a_02 = a_01 a_12.
        QVERIFY(chain->IsMissing(0, 2));
        QVERIFY(qAbs(chain->Value(0, 2) - 12) < 1e-9);
        QVERIFY(!questionnaire.Complete());

        for (int k = 3; k < questionnaire.Count(); ++k)
            questionnaire.Ask(k);
        QVERIFY(questionnaire.Complete());
        const std::optional<TJudgementMatrix> all = questionnaire.Answers();
        QVERIFY(all && !all->HasMissing());
        QCOMPARE(all->Value(0, 2), 5.0);
        QCOMPARE(all->Value(0, 3), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestQuestionnaire)
#include "tst_questionnaire.moc"
