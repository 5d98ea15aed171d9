// SPDX-License-Identifier: MIT
// Nothing lost by a slip in the matrix editor and the hierarchy builder: every edit is one
// step of Undo and Redo, a count lowered and undone (or raised again) brings its items back
// with their judgements, a save marks the state that has nothing unsaved and deletes only
// the files it names; the builder marks the matrices nobody has judged and saves into a new
// folder of a typed name.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/documents/JudgementMatrix.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using kelm::THierarchyBuilder;
using kelm::THierarchyDraft;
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

enum class TBuilderEdit {
    Goal,
    CriteriaDown,
    ObjectsDown,
    CriteriaUp,
    RenameCriterion,
    RenameObject,
    AddSubCriterion,
    RemoveCriterion
};

/// A judged hierarchy folder of three criteria over three objects; returns the file names.
QStringList WriteJudgedFolder(const QString& folder)
{
    using kelm::test::WriteMatrixFile;
    WriteMatrixFile(folder + "/0 Критерии.cry",
                    "3\n    1    3    5\n    0    1    2\n    0    0    1\nЦель\nЦена\nНадёжность\n"
                    "Комфорт");
    const QStringList criteria{"Цена", "Надёжность", "Комфорт"};
    for (int k = 1; k <= 3; ++k)
        WriteMatrixFile(
            QStringLiteral("%1/%2 %3.cry").arg(folder).arg(k).arg(criteria[k - 1]),
            QStringLiteral("3\n    1    %1    4\n    0    1    3\n    0    0    1\n").arg(k + 1) +
                criteria[k - 1] + "\nА\nБ\nВ");
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(TEdit)
Q_DECLARE_METATYPE(TBuilderEdit)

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
    QPointer<THierarchyBuilder> builder;

    void OpenBuilder(const QString& folder = QString())
    {
        builder = new THierarchyBuilder(QLatin1Char('.'));
        if (!folder.isEmpty())
            builder->OpenFolder(folder);
        builder->show();
        QVERIFY(QTest::qWaitForWindowExposed(builder));
    }
    void Rename(const char* view, int row, const QString& name)
    {
        QAbstractItemModel* model = Child<QTableView>(builder, view)->model();
        QVERIFY(model->setData(model->index(row, 0), name, Qt::EditRole));
    }
    /// The bytes of every file of folder, by name.
    static QMap<QString, QByteArray> Files(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            files.insert(name, kelm::test::ReadAll(folder + "/" + name));
        return files;
    }
    /// The question before a save that deletes files: its text, answered with button.
    void AnswerSave(QString& text, QMessageBox::StandardButton button)
    {
        guard.Expect([&text, button](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box) {
                widget->close();
                return;
            }
            text = box->text();
            box->button(button)->click();
        });
    }

    void DoInBuilder(TBuilderEdit edit)
    {
        switch (edit) {
        case TBuilderEdit::Goal:
            QTest::keyClicks(Child<QLineEdit>(builder, "HierarchyGoalEdit"), QStringLiteral(" 2"));
            break;
        case TBuilderEdit::CriteriaDown:
            Answer(QMessageBox::Yes);
            Child<QSpinBox>(builder, "CriteriaSpin")->setValue(2);
            break;
        case TBuilderEdit::ObjectsDown:
            Answer(QMessageBox::Yes);
            Child<QSpinBox>(builder, "ObjectsSpin")->setValue(2);
            break;
        case TBuilderEdit::CriteriaUp:
            Child<QSpinBox>(builder, "CriteriaSpin")->setValue(4);
            break;
        case TBuilderEdit::RenameCriterion:
            Rename("CriteriaView", 1, QStringLiteral("Безопасность"));
            break;
        case TBuilderEdit::RenameObject:
            Rename("ObjectsView", 0, QStringLiteral("Я"));
            break;
        case TBuilderEdit::AddSubCriterion:
        case TBuilderEdit::RemoveCriterion: {
            auto* tree = Child<QTreeWidget>(builder, "CriteriaTree");
            tree->setCurrentItem(tree->topLevelItem(1));
            Child<QPushButton>(builder, edit == TBuilderEdit::AddSubCriterion
                                            ? "AddSubCriterionButton"
                                            : "RemoveCriterionButton")
                ->click();
            break;
        }
        }
        guard.Verify();
    }

    void OpenEditor(const TJudgementMatrix& matrix)
    {
        editor = new TMatrixEditor(QLatin1Char('.'));
        editor->SetMatrix(matrix, QString());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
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
        if (builder) {
            builder->setAttribute(Qt::WA_DeleteOnClose, false);
            delete builder;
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
        // What comes back is what went last, not what went first.
        Grid()->model()->setData(Grid()->model()->index(0, 2), QStringLiteral("2"), Qt::EditRole);
        Answer(QMessageBox::Yes);
        order->setValue(2);
        guard.Verify();
        order->setValue(3);
        QCOMPARE(editor->Matrix().Value(0, 2), 2.0);
        for (int step = 0; step < 3; ++step)
            editor->Undo();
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
        // The window's shortcuts reach only the active window.
        QVERIFY(kelm::test::Activate(editor));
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

    void everyBuilderEditIsOneStep_data()
    {
        QTest::addColumn<TBuilderEdit>("edit");
        QTest::newRow("goal typed") << TBuilderEdit::Goal;
        QTest::newRow("criteria lowered") << TBuilderEdit::CriteriaDown;
        QTest::newRow("objects lowered") << TBuilderEdit::ObjectsDown;
        QTest::newRow("criteria raised") << TBuilderEdit::CriteriaUp;
        QTest::newRow("criterion renamed") << TBuilderEdit::RenameCriterion;
        QTest::newRow("object renamed") << TBuilderEdit::RenameObject;
        QTest::newRow("sub-criterion added") << TBuilderEdit::AddSubCriterion;
        QTest::newRow("criterion removed") << TBuilderEdit::RemoveCriterion;
    }

    /// On an opened folder, Ctrl+Z brings back exactly the draft before the edit, with
    /// nothing unsaved, and Ctrl+Y the one after it.
    void everyBuilderEditIsOneStep()
    {
        QFETCH(TBuilderEdit, edit);
        const QString folder = dir.filePath(QStringLiteral("each-%1").arg(QTest::currentDataTag()));
        WriteJudgedFolder(folder);
        OpenBuilder(folder);
        const THierarchyDraft before = builder->Draft();
        DoInBuilder(edit);
        const THierarchyDraft after = builder->Draft();
        QVERIFY(!(after == before));
        QVERIFY(builder->IsModified());

        auto* list = Child<QListWidget>(builder, "EntriesList");
        // The window's shortcuts reach only the active window (a question may have taken
        // the activation).
        QVERIFY(kelm::test::Activate(builder));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(builder->Draft() == before);
        QVERIFY(!builder->CanUndo());
        QVERIFY(!builder->IsModified());
        QCOMPARE(Child<QSpinBox>(builder, "CriteriaSpin")->value(), before.CriteriaCount());
        QCOMPARE(Child<QSpinBox>(builder, "ObjectsSpin")->value(), before.ObjectCount());
        QCOMPARE(list->count(), before.EntryCount());

        QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(builder->Draft() == after);
        QVERIFY(builder->IsModified());
    }

    void countsComeBack_data()
    {
        QTest::addColumn<bool>("criteria");
        QTest::newRow("criteria") << true;
        QTest::newRow("objects") << false;
    }

    /// A count lowered and raised again before a save brings back what went, judgements and
    /// names: saved then, every file is as it was, byte for byte.
    void countsComeBack()
    {
        QFETCH(bool, criteria);
        const QString folder = dir.filePath(QStringLiteral("back-%1").arg(QTest::currentDataTag()));
        WriteJudgedFolder(folder);
        const QMap<QString, QByteArray> before = Files(folder);
        OpenBuilder(folder);
        auto* spin = Child<QSpinBox>(builder, criteria ? "CriteriaSpin" : "ObjectsSpin");
        Answer(QMessageBox::Yes);
        spin->setValue(2);
        guard.Verify();
        spin->setValue(3);
        QVERIFY(builder->Save());
        QCOMPARE(Files(folder), before);
    }

    /// Undone past a save, the criterion the save removed comes back, and the next save
    /// writes its file again as it was.
    void builderUndoAfterSave()
    {
        const QString folder = dir.filePath(QStringLiteral("after-save"));
        WriteJudgedFolder(folder);
        const QMap<QString, QByteArray> before = Files(folder);
        OpenBuilder(folder);
        Answer(QMessageBox::Yes);
        Child<QSpinBox>(builder, "CriteriaSpin")->setValue(2);
        QString question;
        AnswerSave(question, QMessageBox::Yes);
        QVERIFY(builder->Save());
        guard.Verify();
        QVERIFY(!QFile::exists(folder + "/3 Комфорт.cry"));
        QVERIFY(!builder->IsModified());
        builder->Undo();
        QVERIFY(builder->IsModified());
        QCOMPARE(builder->Draft().Criteria().value(2), QStringLiteral("Комфорт"));
        QVERIFY(builder->Save());
        QCOMPARE(Files(folder), before);
        builder->Redo();
        QVERIFY(builder->IsModified());
    }

    /// The save names every file it deletes; refused, nothing changes; a file it did not
    /// name stays.
    void saveDeletesOnlyWhatItNames()
    {
        const QString folder = dir.filePath(QStringLiteral("named"));
        WriteJudgedFolder(folder);
        OpenBuilder(folder);
        Answer(QMessageBox::Yes);
        Child<QSpinBox>(builder, "CriteriaSpin")->setValue(2);
        guard.Verify();
        // A file that came into the folder after it was opened.
        kelm::test::WriteBytes(folder + "/notes.txt", "mine");
        const QMap<QString, QByteArray> before = Files(folder);

        QString question;
        AnswerSave(question, QMessageBox::Cancel);
        QVERIFY(!builder->Save());
        guard.Verify();
        QCOMPARE(Files(folder), before);
        QVERIFY2(question.contains(QStringLiteral("3 Комфорт.cry")), qPrintable(question));
        QVERIFY2(!question.contains(QStringLiteral("notes.txt")), qPrintable(question));

        AnswerSave(question, QMessageBox::Yes);
        QVERIFY(builder->Save());
        guard.Verify();
        QVERIFY(!QFile::exists(folder + "/3 Комфорт.cry"));
        QCOMPARE(kelm::test::ReadAll(folder + "/notes.txt"), QByteArray("mine"));
        // Renaming a criterion moves its file: nothing is lost, nothing asked.
        Rename("CriteriaView", 1, QStringLiteral("Безопасность"));
        QVERIFY(builder->Save());
        QVERIFY(QFile::exists(folder + "/2 Безопасность.cry"));
        QVERIFY(!QFile::exists(folder + "/2 Надёжность.cry"));
    }

    /// Matrices judged equal throughout are marked in the list of the folder's matrices.
    void untouchedMatricesAreMarked()
    {
        const QString folder = dir.filePath(QStringLiteral("marks"));
        WriteJudgedFolder(folder);
        kelm::test::WriteMatrixFile(folder + "/2 Надёжность.cry",
                                    "3\n    1    1    1\n    0    1    1\n    0    0    1\n"
                                    "Надёжность\nА\nБ\nВ");
        OpenBuilder(folder);
        auto* list = Child<QListWidget>(builder, "EntriesList");
        QStringList marked;
        for (int row = 0; row < list->count(); ++row)
            if (!list->item(row)->toolTip().isEmpty())
                marked << list->item(row)->text();
        QCOMPARE(marked, QStringList{QStringLiteral(
                             "2 Надёжность.cry: объекты по критерию Надёжность (не заполнена)")});
        // A criterion added comes with an untouched matrix.
        Child<QSpinBox>(builder, "CriteriaSpin")->setValue(4);
        QVERIFY(list->item(4)->text().endsWith(QStringLiteral("(не заполнена)")));
        QVERIFY(list->item(4)->toolTip().contains(QStringLiteral("равны 1")));
    }

    /// A folder that is not empty offers a new one in it by a typed name; the hierarchy
    /// goes there and the folder's own file stays.
    void newFolderFromATypedName()
    {
        const QString parent = dir.filePath(QStringLiteral("occupied"));
        kelm::test::WriteBytes(parent + "/notes.txt", "mine");
        OpenBuilder();
        builder->DialogAnswer = [parent](QFileDialog&) -> std::optional<QString> { return parent; };
        QString told;
        guard.Expect([&told](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            told = box->text();
            box->findChild<QPushButton*>("CreateFolderButton")->click();
        });
        guard.Expect([](QWidget* widget) {
            auto* ask = qobject_cast<QInputDialog*>(widget);
            ask->setTextValue(QStringLiteral("Отпуск 2027"));
            ask->accept();
        });
        QVERIFY(builder->SaveAs());
        guard.Verify();
        QVERIFY2(told.contains(QStringLiteral("не пуста")), qPrintable(told));
        const QString folder = parent + QStringLiteral("/Отпуск 2027");
        QCOMPARE(builder->Folder(), folder);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
        QCOMPARE(QDir(parent).entryList(QDir::Files), QStringList{"notes.txt"});

        // A name that is no folder's is refused, and nothing is written.
        guard.Expect([](QWidget* widget) {
            qobject_cast<QMessageBox*>(widget)
                ->findChild<QPushButton*>("CreateFolderButton")
                ->click();
        });
        guard.Expect([](QWidget* widget) {
            auto* ask = qobject_cast<QInputDialog*>(widget);
            ask->setTextValue(QStringLiteral("a/b"));
            ask->accept();
        });
        guard.Expect([](QWidget* widget) { widget->close(); });
        QVERIFY(!builder->SaveAs());
        guard.Verify();
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"notes.txt", "Отпуск 2027"}));
    }
};

KELM_UI_TEST_MAIN(TestUndo)
#include "tst_undo.moc"
