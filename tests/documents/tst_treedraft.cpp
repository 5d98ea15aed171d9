// SPDX-License-Identifier: MIT
// The hierarchy draft with sub-criteria: a criterion made a node keeps its judgements, the
// folder it writes reads back as the tree it is, an opened tree is written back as its files
// were, and a node brought back to one leaf leaves no sub-folder behind.
#include "TestFiles.h"
#include "kelm/documents/HierarchyDraft.h"
#include "kelm/model/TreeLoading.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelm;

namespace
{

TDecisionTree Loaded(const QString& folder)
{
    const TLoaded<TDecisionTree> loaded = LoadTree(folder, TNumberStyle());
    if (loaded.Error)
        qWarning("%s", qPrintable(loaded.Error->Message));
    return loaded.Value;
}

} // namespace

class TestTreeDraft : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void subCriteriaWriteATree()
    {
        THierarchyDraft draft(3, 4);
        draft.SetGoal("Цель");
        for (int k = 0; k < 3; ++k)
            draft.RenameCriterion(k, QStringLiteral("К%1").arg(k + 1));
        for (int k = 0; k < 4; ++k)
            draft.RenameObject(k, QStringLiteral("О%1").arg(k + 1));
        TJudgementMatrix judged = draft.EntryMatrix(3);
        judged.SetJudgement(0, 1, 3);
        draft.SetJudgements(3, judged);

        draft.AddSubCriterion({2});
        QVERIFY(draft.HasSubCriteria({2}));
        QCOMPARE(draft.Depth(), 3);
        // The criterion's own judgements go to its first sub-criterion.
        QCOMPARE(draft.CriteriaAt({2}), (QStringList{"К3", ""}));
        draft.RenameCriterion({2, 1}, "Подвеска");
        draft.AddSubCriterion({2});
        draft.RenameCriterion({2, 2}, "Кузов");
        draft.AddSubCriterion({2, 2});
        draft.RenameCriterion({2, 2, 1}, "Окраска");
        QCOMPARE(draft.Depth(), 4);
        QCOMPARE(draft.EntryNames(),
                 (QStringList{"0 Критерии.cry", "1 К1.cry", "2 К2.cry", "3 К3/0 Критерии.cry",
                              "3 К3/1 К3.cry", "3 К3/2 Подвеска.cry", "3 К3/3 Кузов/0 Критерии.cry",
                              "3 К3/3 Кузов/1 Кузов.cry", "3 К3/3 Кузов/2 Окраска.cry"}));
        QCOMPARE(draft.EntryMatrix(4).Value(0, 1), 3.0);
        QCOMPARE(draft.EntryRole(6), QStringLiteral("подкритерии критерия Кузов"));
        QCOMPARE(draft.EntryRole(5), QStringLiteral("объекты по критерию Подвеска"));
        // Objects change everywhere.
        draft.RenameObject(3, "Четвёртый");
        QCOMPARE(draft.EntryMatrix(8).Names().value(3), QStringLiteral("Четвёртый"));

        QTemporaryDir dir;
        QCOMPARE(draft.WriteFolder(dir.path(), '.', {}).has_value(), false);
        const TDecisionTree tree = Loaded(dir.path());
        QCOMPARE(tree.Depth(), 4);
        QCOMPARE(tree.Warnings, QStringList());
        QCOMPARE(tree.Root.Children[2].Children[2].Children[1].Name, QStringLiteral("Окраска"));
        QCOMPARE(tree.Objects.value(3), QStringLiteral("Четвёртый"));

        // Removing at any depth; a node of one leaf is a leaf again, its folder gone.
        const QStringList previous = draft.EntryNames();
        draft.RemoveCriterion({2, 2, 1});
        draft.RemoveCriterion({2, 1});
        QCOMPARE(draft.CriteriaAt({2}), (QStringList{"К3", "Кузов"}));
        QVERIFY(!draft.HasSubCriteria({2, 1}));
        draft.RemoveCriterion({2, 1});
        QVERIFY(!draft.HasSubCriteria({2}));
        QCOMPARE(draft.EntryMatrix(3).Value(0, 1), 3.0);
        QCOMPARE(draft.WriteFolder(dir.path(), '.', previous).has_value(), false);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"0 Критерии.cry", "1 К1.cry", "2 К2.cry", "3 К3.cry"}));
        QCOMPARE(Loaded(dir.path()).Depth(), 2);
    }

    /// The leaves after a node keep their own matrices: entries count the node's files, a
    /// criterion's matrix is found by its place among the criteria.
    void leavesAfterANode()
    {
        THierarchyDraft draft(3, 3);
        TJudgementMatrix judged = draft.EntryMatrix(3);
        judged.SetJudgement(0, 1, 5);
        draft.SetJudgements(3, judged);
        draft.AddSubCriterion({0});
        QCOMPARE(draft.EntryCount(), 6);
        QCOMPARE(draft.EntryMatrix(5).Value(0, 1), 5.0);
        judged.SetJudgement(0, 1, 7);
        draft.SetJudgements(4, judged);
        QCOMPARE(draft.EntryMatrix(4).Value(0, 1), 7.0);
        QCOMPARE(draft.EntryMatrix(5).Value(0, 1), 5.0);
        for (const int entry : {0, 1, 2, 3})
            QVERIFY(draft.EntryUntouched(entry));
        QVERIFY(!draft.EntryUntouched(5));
    }

    void openedTreeWritesBackAsItWas()
    {
        QTemporaryDir dir;
        const QString deep = test::EncodeSampleFolder(dir.path(), "CarDeep");
        const THierarchyDraft draft = THierarchyDraft::ReadFolder(deep, '.');
        QCOMPARE(draft.Depth(), 3);
        QCOMPARE(draft.CriteriaAt({2}), (QStringList{"Салон", "Подвеска"}));
        const QString copy = dir.filePath("copy");
        QCOMPARE(draft.WriteFolder(copy, '.', {}).has_value(), false);
        const TDecisionTree a = Loaded(deep), b = Loaded(copy);
        QCOMPARE(b.Depth(), 3);
        QCOMPARE(b.Overall, a.Overall);
        QCOMPARE(b.LeafWeights, a.LeafWeights);
    }
};

QTEST_GUILESS_MAIN(TestTreeDraft)
#include "tst_treedraft.moc"
