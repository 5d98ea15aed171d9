// SPDX-License-Identifier: MIT
// Undo and Redo in the matrix editor and the hierarchy builder: every edit is one step, a
// count lowered and undone brings its items back with their judgements, and a save marks the
// state that has nothing unsaved.
#include "UiFixture.h"

#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/documents/JudgementMatrix.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using kelm::TJudgementMatrix;
using kelm::TMatrixEditor;

namespace
{

/// A matrix with a judgement off the reciprocal rules (a21 = 0.3, not 1/4), so that
/// normalising it is an edit too.
TJudgementMatrix Judged()
{
    return TJudgementMatrix({{1, 4, 6}, {0.3, 1, 4}, {1.0 / 6, 0.25, 1}}, 3, QStringLiteral("Цель"),
                            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
}

enum class TEdit {
    UpperCell,
    LowerCell,
    MissingCell,
    Name,
    Goal,
    OrderUp,
    OrderDown,
    Picker,
    Suggestion,
    Normalise,
    Verbal,
    Questionnaire
};

} // namespace

Q_DECLARE_METATYPE(TEdit)

class TestUndo : public QObject
{
    Q_OBJECT

private:
    QPointer<TMatrixEditor> editor;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    template <typename T> T* Child(QWidget* window, const char* name) const
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child)
            qWarning("no child %s", name);
        return child;
    }
    QTableView* Grid() const { return Child<QTableView>(editor, "GridView"); }

    void OpenEditor(const TJudgementMatrix& matrix)
    {
        editor = new TMatrixEditor(QLatin1Char('.'));
        editor->SetMatrix(matrix, QString());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
    }

    /// The next question is answered with button.
    void Answer(QMessageBox::StandardButton button)
    {
        guard.Expect([button](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box) {
                widget->close();
                return;
            }
            box->button(button)->click();
        });
    }

    /// Does one edit of the user's, as the window's fields do it.
    void Do(TEdit edit)
    {
        QAbstractItemModel* grid = Grid()->model();
        switch (edit) {
        case TEdit::UpperCell:
            grid->setData(grid->index(0, 2), QStringLiteral("3"), Qt::EditRole);
            break;
        case TEdit::LowerCell:
            grid->setData(grid->index(2, 1), QStringLiteral("5"), Qt::EditRole);
            break;
        case TEdit::MissingCell:
            grid->setData(grid->index(1, 2), QString(), Qt::EditRole);
            break;
        case TEdit::Name: {
            QAbstractItemModel* names = Child<QTableView>(editor, "NamesView")->model();
            names->setData(names->index(1, 0), QStringLiteral("Б"), Qt::EditRole);
            break;
        }
        case TEdit::Goal:
            // Typed letter by letter: one edit all the same.
            QTest::keyClicks(Child<QLineEdit>(editor, "GoalEdit"), QStringLiteral(" 2"));
            break;
        case TEdit::OrderUp:
            Child<QSpinBox>(editor, "OrderSpin")->setValue(4);
            break;
        case TEdit::OrderDown:
            Answer(QMessageBox::Yes);
            Child<QSpinBox>(editor, "OrderSpin")->setValue(2);
            break;
        case TEdit::Picker: {
            Grid()->setCurrentIndex(grid->index(1, 2));
            auto* picker = Child<QComboBox>(editor, "ScalePicker");
            emit picker->activated(picker->findText(QStringLiteral("1/7")));
            break;
        }
        case TEdit::Suggestion:
            Child<QPushButton>(editor, "ApplySuggestionButton")->click();
            break;
        case TEdit::Normalise:
            Child<QPushButton>(editor, "NormaliseButton")->click();
            break;
        case TEdit::Verbal: {
            Grid()->setCurrentIndex(grid->index(0, 1));
            auto* degree = Child<QComboBox>(editor, "VerbalDegree");
            degree->setCurrentIndex(6);
            emit degree->activated(6);
            break;
        }
        case TEdit::Questionnaire: {
            // Two pairs answered anew, then finished: one edit.
            guard.Expect([this](QWidget* dialog) {
                auto* slider = Child<QSlider>(dialog, "BalanceSlider");
                slider->triggerAction(QSlider::SliderSingleStepSub);
                Child<QPushButton>(dialog, "QuestionnaireNext")->click();
                slider->triggerAction(QSlider::SliderSingleStepAdd);
                Child<QPushButton>(dialog, "QuestionnaireNext")->click();
                Child<QPushButton>(dialog, "QuestionnaireNext")->click();
                Child<QPushButton>(dialog, "QuestionnaireFinish")->click();
            });
            editor->OpenQuestionnaire();
            QTRY_COMPARE(guard.Pending(), 0);
            QTRY_VERIFY(!editor->findChild<QDialog*>("QuestionnaireDialog"));
            break;
        }
        }
        guard.Verify();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(dir.isValid());
    }

    void cleanup()
    {
        if (editor) {
            editor->setAttribute(Qt::WA_DeleteOnClose, false);
            delete editor;
        }
        guard.Verify();
    }

    void everyEditorEditIsOneStep_data()
    {
        QTest::addColumn<TEdit>("edit");
        QTest::newRow("typed on an upper cell") << TEdit::UpperCell;
        QTest::newRow("typed below the diagonal") << TEdit::LowerCell;
        QTest::newRow("cell left empty") << TEdit::MissingCell;
        QTest::newRow("item renamed") << TEdit::Name;
        QTest::newRow("goal typed") << TEdit::Goal;
        QTest::newRow("order raised") << TEdit::OrderUp;
        QTest::newRow("order lowered") << TEdit::OrderDown;
        QTest::newRow("scale picker") << TEdit::Picker;
        QTest::newRow("suggestion applied") << TEdit::Suggestion;
        QTest::newRow("normalised") << TEdit::Normalise;
        QTest::newRow("verbal degree") << TEdit::Verbal;
        QTest::newRow("questionnaire answers") << TEdit::Questionnaire;
    }

    /// Undo brings back exactly the matrix before the edit, with nothing left unsaved, and
    /// Redo the one after it.
    void everyEditorEditIsOneStep()
    {
        QFETCH(TEdit, edit);
        OpenEditor(Judged());
        const TJudgementMatrix before = editor->Matrix();
        Do(edit);
        const TJudgementMatrix after = editor->Matrix();
        QVERIFY(!(after == before));
        QVERIFY(editor->IsModified());
        QVERIFY(Child<QPushButton>(editor, "UndoButton")->isEnabled());

        editor->Undo();
        QVERIFY(editor->Matrix() == before);
        QVERIFY(!editor->CanUndo());
        QVERIFY(!editor->IsModified());
        QCOMPARE(Child<QSpinBox>(editor, "OrderSpin")->value(), before.Order());
        QCOMPARE(Child<QLineEdit>(editor, "GoalEdit")->text(), before.Goal());
        QCOMPARE(Grid()->model()->rowCount(), before.Order());

        editor->Redo();
        QVERIFY(editor->Matrix() == after);
        QVERIFY(!editor->CanRedo());
        QVERIFY(editor->IsModified());
    }

    /// Lowered and raised again, undone and redone across a save: the dropped item comes
    /// back with its judgements each time, and the saved state is the one with nothing
    /// unsaved.
    void editorOrderDownUpAndSave()
    {
        TJudgementMatrix reciprocal = Judged();
        reciprocal.Normalise();
        OpenEditor(reciprocal);
        auto* order = Child<QSpinBox>(editor, "OrderSpin");
        Answer(QMessageBox::Yes);
        order->setValue(2);
        guard.Verify();
        order->setValue(3);
        QCOMPARE(editor->Matrix().Value(0, 2), 6.0);

        editor->Undo();
        QCOMPARE(editor->Matrix().Order(), 2);
        editor->Undo();
        QCOMPARE(order->value(), 3);
        QCOMPARE(editor->Matrix().Value(0, 2), 6.0);
        QCOMPARE(editor->Matrix().Value(1, 2), 4.0);
        QCOMPARE(editor->Matrix().Names().value(2), QStringLiteral("C"));
        editor->Redo();
        QCOMPARE(editor->Matrix().Order(), 2);

        const QString path = dir.filePath(QStringLiteral("undo.cry"));
        editor->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
        QVERIFY(editor->Save());
        QVERIFY(!editor->IsModified());
        // Undone past the save: unsaved again, and the item is back.
        editor->Undo();
        QVERIFY(editor->IsModified());
        QCOMPARE(editor->Matrix().Order(), 3);
        QCOMPARE(editor->Matrix().Value(0, 2), 6.0);
        editor->Redo();
        QVERIFY(!editor->IsModified());
        // A save forgets what the lower order dropped: raising it now adds a fresh item.
        order->setValue(3);
        QCOMPARE(editor->Matrix().Value(0, 2), 1.0);
        QCOMPARE(editor->Matrix().Names().value(2), QString());
    }

    /// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redoes wherever the focus is in the grid;
    /// the buttons name the edit.
    void editorKeyboard()
    {
        OpenEditor(Judged());
        Do(TEdit::UpperCell);
        auto* undo = Child<QPushButton>(editor, "UndoButton");
        QVERIFY2(undo->toolTip().contains(QStringLiteral("суждение O.1 против O.3")),
                 qPrintable(undo->toolTip()));
        QCOMPARE(undo->text(), QStringLiteral("Отм&енить"));
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->Matrix().Value(0, 2), 6.0);
        QVERIFY(!undo->isEnabled());
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor->Matrix().Value(0, 2), 3.0);
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(editor->Matrix().Value(0, 2), 3.0);
        QVERIFY(!Child<QPushButton>(editor, "RedoButton")->isEnabled());
    }
};

KELM_UI_TEST_MAIN(TestUndo)
#include "tst_undo.moc"
