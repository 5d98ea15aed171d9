// SPDX-License-Identifier: MIT
// The edit history of the editor and the builder: which state is the saved one as edits are
// undone, merged and dropped.
#include "kelm/documents/EditHistory.h"

#include <QTest>

using kelm::TEditHistory;

class TestEditHistory : public QObject
{
    Q_OBJECT

private slots:
    /// Undo and Redo walk the states; an edit that changes nothing is no step.
    void stepsAndTheirNames()
    {
        TEditHistory<int> history(0);
        history.Record(QStringLiteral("a"), 1);
        history.Record(QStringLiteral("same"), 1);
        history.Record(QStringLiteral("b"), 2);
        QCOMPARE(history.UndoText(), QStringLiteral("b"));
        QCOMPARE(history.Undo(), 1);
        QCOMPARE(history.RedoText(), QStringLiteral("b"));
        QCOMPARE(history.Undo(), 0);
        QVERIFY(!history.CanUndo());
        QCOMPARE(history.Undo(), 0);
        QCOMPARE(history.Redo(), 1);
        // A new edit after an undo drops the steps undone.
        history.Record(QStringLiteral("c"), 3);
        QVERIFY(!history.CanRedo());
        QCOMPARE(history.Undo(), 1);
    }

    /// The saved state is the one with nothing unsaved, however the history reaches it; a
    /// merge never changes it, and once dropped no state is the saved one.
    void theSavedState()
    {
        TEditHistory<int> history(0);
        QVERIFY(history.IsSaved());
        history.Record(QStringLiteral("goal"), 1, 7);
        history.Record(QStringLiteral("goal"), 2, 7);
        QCOMPARE(history.Undo(), 0); // merged: one step
        QCOMPARE(history.Redo(), 2);
        history.MarkSaved();
        // Typing on after a save is a step of its own: undoing it reaches the saved state.
        history.Record(QStringLiteral("goal"), 3, 7);
        QVERIFY(!history.IsSaved());
        QCOMPARE(history.Undo(), 2);
        QVERIFY(history.IsSaved());
        QCOMPARE(history.Undo(), 0);
        QVERIFY(!history.IsSaved());
        // A new edit here drops the saved state with the steps undone.
        history.Record(QStringLiteral("name"), 4);
        QCOMPARE(history.Undo(), 0);
        QVERIFY(!history.IsSaved());
        QCOMPARE(history.Redo(), 4);
        QVERIFY(!history.IsSaved());

        history.Reset(5);
        QVERIFY(history.IsSaved());
        QVERIFY(!history.CanUndo());
    }
};

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
