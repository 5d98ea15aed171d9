// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/Scrambling.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/model/NumberFormat.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using kelm::TMatrixEditor;

namespace
{

/// The completed matrix of a file as the Matrix command sees it.
kelm::TMatrixFile ReadCompleted(const QString& path, QChar separator)
{
    // The separator has to be the one the editor was opened with: in the comma row 2.5 is written
    // as 2,5.
    kelm::TMatrixFile file = kelm::ReadMatrixFile(path, kelm::SeparatorByte(separator));
    // Completion works in place and replaces the fields as read. A raw 0.4 with an empty (zero)
    // field opposite becomes the pair 1/4 and 4, so a test that checks the fields themselves must
    // read the file without this helper.
    kelm::CompleteJudgementMatrix(file.RawMatrix, file.Order);
    return file;
}

} // namespace

/// The matrix editor driven through its widgets: what it saves reads back as entered, and
/// its live figures are the insight library's.
class TestMatrixEditor : public QObject
{
    Q_OBJECT

private:
    // Turns null by itself when the editor is destroyed, which may happen through a close as well
    // as in cleanup(). Tests that close the window must check it before use.
    QPointer<TMatrixEditor> editor;
    // A handler is handed to Expect() before the call that raises the box, because that call does
    // not return until the box has been answered.
    kelm::test::ModalGuard guard;
    // One directory serves the whole run, so file names must not collide; data-driven tests put
    // their row tag in the name.
    QTemporaryDir dir;

    // Finds a widget by object name and type anywhere below the editor. The names are therefore a
    // contract with the editor: a renamed or retyped widget gives null, and the warning tells
    // which one.
    template <typename T> T* Child(const char* name) const
    {
        T* child = editor->findChild<T*>(QLatin1String(name));
        if (!child)
            qWarning("no child %s", name);
        return child;
    }
    QTableView* Grid() const { return Child<QTableView>("GridView"); }
    // The text as displayed, not the stored value: 0.333 reads as "1/3.003". Indices count from 0,
    // while the editor's messages count from 1.
    QString Cell(int row, int column) const
    {
        return Grid()->model()->index(row, column).data().toString();
    }

    // The editor is created without a parent and is deleted in cleanup(). A failed QVERIFY leaves
    // just this helper, not the test that called it.
    void Open(QChar separator = QLatin1Char('.'))
    {
        editor = new TMatrixEditor(separator);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
    }

    /// Key presses that carry text, Cyrillic letters included.
    static void Keys(QWidget* widget, const QString& text)
    {
        // The events are built by hand because the widgets take the text from the event, and
        // Cyrillic letters have no Qt::Key code to send. sendEvent() delivers at once, so events
        // on the stack are enough.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    /// Types text on a cell as the user does: the first key opens the cell's editor.
    void Type(QTableView* view, int row, int column, const QString& text)
    {
        // The keys go to the widgets, and the window's own focus is asked: the window need
        // not be the active one (another test on the display may hold the activation).
        view->setFocus();
        // The current index decides which cell the first key opens, so it is set before any key is
        // sent.
        view->setCurrentIndex(view->model()->index(row, column));
        // The text is split between two receivers. For "1/5" the view gets "1", opens the editor
        // and passes the key on to it; the line edit then gets "/5". An empty text would open
        // nothing and fail the check below.
        Keys(view, text.left(1));
        // Item views parent their cell editors to the viewport. The parent check tells the cell's
        // line edit from another one in the window, such as the goal field, which would otherwise
        // swallow the rest of the text.
        auto* edit = qobject_cast<QLineEdit*>(view->window()->focusWidget());
        QVERIFY2(edit && edit->parent() == view->viewport(),
                 "typing did not open the cell's editor");
        Keys(edit, text.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
        // The delegate commits from the event queue.
        QCoreApplication::processEvents();
        // The closed cell editor is released with deleteLater(), which processEvents() does not
        // carry out here. Sending the deferred deletes removes it now, so the next call cannot
        // meet a leftover editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void AnswerSave(const QString& path)
    {
        // The path is captured by value since the function outlives this call. It stays installed
        // and answers later saves too, until another call replaces it.
        editor->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
    }

private slots:
    // Runs after each test function and each data row, also after a failed one, so no editor
    // carries over to the next.
    void cleanup()
    {
        if (editor) {
            // The deletion is explicit here, so closing must not schedule a second one. Deleting
            // directly also skips the question about unsaved changes, which matters for tests that
            // end with a modified matrix.
            editor->setAttribute(Qt::WA_DeleteOnClose, false);
            delete editor;
        }
        // Comes last so that a box raised while the editor goes away is still covered.
        guard.Verify();
    }

    void buildSaveAndReadBack_data()
    {
        // The separator reaches three places in the test: the typed 2.5, the numbers in the saved
        // file and the figures in the labels.
        QTest::addColumn<QChar>("separator");
        QTest::newRow("point") << QChar('.');
        QTest::newRow("comma") << QChar(',');
    }

    // Enters a 4x4 matrix through the widgets, saves it and reads it back with the library. The
    // live figures are then compared twice: within a tolerance against the file, and directly
    // against the matrix the editor holds.
    void buildSaveAndReadBack()
    {
        QFETCH(QChar, separator);
        Open(separator);
        auto* order = Child<QSpinBox>("OrderSpin");
        order->setValue(4);
        QCOMPARE(Grid()->model()->rowCount(), 4);
        Keys(Child<QLineEdit>("GoalEdit"), QStringLiteral("Выбор поставщика"));
        const QStringList names{"Альфа", "Бета", "Гамма", "Дельта 4"};
        auto* namesView = Child<QTableView>("NamesView");
        for (int item = 0; item < 4; ++item)
            Type(namesView, item, 0, names[item]);
        QCOMPARE(editor->Matrix().Names(), names);

        // Upper cells typed, one taken from the scale picker, one typed below the diagonal.
        const QString half = QStringLiteral("2") + separator + QStringLiteral("5");
        Type(Grid(), 0, 1, "3");
        Type(Grid(), 0, 2, "1/5");
        Type(Grid(), 0, 3, half);
        Type(Grid(), 1, 2, "7");
        // The picker has no cell of its own; it acts on the grid's current cell, so (1, 3) is
        // selected first.
        Grid()->setCurrentIndex(Grid()->model()->index(1, 3));
        auto* picker = Child<QComboBox>("ScalePicker");
        const int third = picker->findText("1/3");
        picker->setCurrentIndex(third);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user,
        // so the signal is emitted by hand.
        emit picker->activated(third);
        Type(Grid(), 3, 2, "4"); // sets (2, 3) to 1/4
        QCOMPARE(Cell(2, 3), QStringLiteral("1/4"));
        // The opposite cells follow by reciprocity: the 3 typed at (0, 1) shows as 1/3 here, and
        // the 1/5 at (0, 2) as 5 at (2, 0).
        QCOMPARE(Cell(1, 0), QStringLiteral("1/3"));
        QCOMPARE(Cell(2, 0), QStringLiteral("5"));
        QVERIFY(editor->IsModified());
        // windowTitle() returns the raw "[*]" placeholder whether or not there are changes; Qt
        // draws it as a mark only while isWindowModified() is true. Both are therefore checked.
        QVERIFY(editor->windowTitle().contains("[*]"));
        QVERIFY(editor->isWindowModified());

        const QString path =
            dir.filePath(QStringLiteral("built-%1.cry").arg(QTest::currentDataTag()));
        AnswerSave(path);
        QVERIFY(editor->Save());
        QVERIFY(!editor->IsModified());
        QVERIFY(editor->windowTitle().startsWith(QFileInfo(path).fileName()));

        const kelm::TMatrixFile file = ReadCompleted(path, separator);
        QCOMPARE(file.Order, 4);
        QCOMPARE(file.Goal, QStringLiteral("Выбор поставщика"));
        QCOMPARE(file.Names, names);
        // Three cells here come from an entry other than a typed upper one: (1, 3) from the
        // picker, and (2, 3) with (3, 2) from the 4 typed below the diagonal.
        const double expected[4][4] = {{1, 3, 1.0 / 5, 2.5},
                                       {1.0 / 3, 1, 7, 1.0 / 3},
                                       {5, 1.0 / 7, 1, 1.0 / 4},
                                       {1 / 2.5, 3, 4, 1}};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                // The tolerance is relative, so 1/7 is held as tightly as 7.
                QVERIFY2(std::fabs(file.RawMatrix[i][j] - expected[i][j]) <= 1e-12 * expected[i][j],
                         qPrintable(QStringLiteral("cell (%1, %2)").arg(i + 1).arg(j + 1)));
            }
        }

        // What the editor showed is what the library computes for the file.
        const kelm::TMatrixAnalysis reference = kelm::AnalyseMatrix(file.RawMatrix, file.Order);
        const kelm::TLiveFigures& figures = editor->Figures();
        QVERIFY(figures.Analysis);
        // One side was computed from the entered values, the other from values that went through
        // the file's text, so the last bits may differ.
        QVERIFY(std::fabs(figures.Analysis->LambdaMax - reference.LambdaMax) <= 1e-12L);
        QVERIFY(std::fabs(*figures.Analysis->ConsistencyRatio - *reference.ConsistencyRatio) <=
                1e-12L);
        for (int k = 0; k < 4; ++k)
            QVERIFY(std::fabs(figures.Analysis->Priorities[k] - reference.Priorities[k]) <= 1e-12L);
        QCOMPARE(Child<QLabel>("LambdaLabel")->text(),
                 "λmax = " + kelm::FormatFixed(reference.LambdaMax, 0, 4, separator));
        QVERIFY(Child<QLabel>("CrLabel")->text().startsWith(
            "ОС = " + kelm::FormatFixed(*reference.ConsistencyRatio, 0, 4, separator)));
        // Exactly the library's figures for the matrix the editor holds.
        const kelm::TMatrixAnalysis held = kelm::AnalyseMatrix(editor->Matrix().Matrix(), 4);
        // Both sides now start from the same matrix, so no tolerance is needed.
        QCOMPARE(figures.Analysis->LambdaMax, held.LambdaMax);
        QCOMPARE(figures.Analysis->Priorities, held.Priorities);
        const kelm::TConsistency consistency = kelm::MeasureConsistency(held);
        QCOMPARE(figures.Consistency.Gci, consistency.Gci);
        QCOMPARE(figures.Consistency.AlonsoLamataThreshold, consistency.AlonsoLamataThreshold);
        QCOMPARE(figures.Consistency.AlonsoLamataAcceptable, consistency.AlonsoLamataAcceptable);
        QVERIFY(Child<QLabel>("GciLabel")
                    ->text()
                    .startsWith("GCI = " + kelm::FormatFixed(*consistency.Gci, 0, 4, separator)));
        QVERIFY(Child<QLabel>("AlonsoLamataLabel")
                    ->text()
                    .endsWith(*consistency.AlonsoLamataAcceptable ? "приемлемо" : "неприемлемо"));
        kelm::TDiagnosisOptions options;
        // The comparison needs just the position, the suggestion and whether it changes anything,
        // so the effects are left out.
        options.Effects = false;
        const kelm::TJudgementDiagnosis top = kelm::DiagnoseMatrix(held, options).Judgements.at(0);
        QVERIFY(figures.Worst);
        QCOMPARE(figures.Worst->Row, top.Row);
        QCOMPARE(figures.Worst->Column, top.Column);
        QCOMPARE(figures.Worst->Suggestion, top.Suggestion);
        // The judgement diagnosed as worst is marked in the grid by a bold font.
        const QModelIndex worst = Grid()->model()->index(top.Row, top.Column);
        QVERIFY(worst.data(Qt::FontRole).value<QFont>().bold());

        auto* priorities = Child<QTableView>("PrioritiesView")->model();
        QCOMPARE(priorities->rowCount(), 4);
        QCOMPARE(priorities->index(0, 1).data().toString(),
                 kelm::FormatFixed(reference.Priorities[0], 0, 4, separator));

        // One click applies the suggestion; the figures follow.
        QVERIFY(top.Changes);
        // The matrix was saved above and is unmodified at this point, so the modified flag checked
        // below can come only from this click. That is why the suggestion must differ from the
        // present value.
        Child<QPushButton>("ApplySuggestionButton")->click();
        QCOMPARE(editor->Matrix().Value(top.Row, top.Column), top.Suggestion);
        QCOMPARE(editor->Matrix().Value(top.Column, top.Row), 1 / top.Suggestion);
        QVERIFY(editor->IsModified());
        // The figures are fetched again after the click and must match a fresh analysis of the
        // changed matrix.
        QCOMPARE(editor->Figures().Analysis->LambdaMax,
                 kelm::AnalyseMatrix(editor->Matrix().Matrix(), 4).LambdaMax);
    }

    void keyboardMovesAndRefusesWhatIsNoJudgement()
    {
        Open();
        Grid()->setFocus();
        Grid()->setCurrentIndex(Grid()->model()->index(0, 2));
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 2));
        QTest::keyClick(Grid(), Qt::Key_Left);
        // The diagonal can be the current cell although it cannot be edited; otherwise the arrow
        // keys would stop beside it.
        QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 1));

        const struct {
            const char* typed;
            const char* shown;
        } cases[] = {{"abc", "не суждение"}, {"1/12", "k < 10"}, {"0", "не суждение"}};
        // The rows share one editor. A refused entry leaves the cell at 1, so each row starts from
        // the same state. Files write 1/k as k tenths, 1/4 as 0.4, which leaves no room for 1/12:
        // it would come out as 1.2.
        for (const auto& entry : cases) {
            Type(Grid(), 1, 2, entry.typed);
            QCOMPARE(Cell(1, 2), QStringLiteral("1"));
            QVERIFY2(Child<QLabel>("EntryMessage")->text().contains(entry.shown),
                     qPrintable(Child<QLabel>("EntryMessage")->text()));
        }
        QVERIFY(!editor->IsModified());
        // The diagonal takes no value.
        QVERIFY(!(Grid()->model()->flags(Grid()->model()->index(1, 1)) & Qt::ItemIsEditable));
    }

    void refusedNameKeepsTheEdits()
    {
        Open();
        Type(Grid(), 0, 1, "5");
        // Six equal letters, one of them at every key position: no alignment can store them.
        const QString unstorable(6, QChar(kelm::ScrambleKey().at(0)));
        Type(Child<QTableView>("NamesView"), 1, 0, unstorable);
        const QString path = dir.filePath("refused.cry");
        AnswerSave(path);
        QString message;
        // Runs inside Save(), while the box is open. The text has to be copied before close(),
        // since the box may not outlive the call.
        guard.Expect([&](QWidget* widget) {
            message = qobject_cast<QMessageBox*>(widget)->text();
            widget->close();
        });
        QVERIFY(!editor->Save());
        guard.Verify();
        // A refused save must leave no file behind, not even an empty or partial one.
        QVERIFY(!QFile::exists(path));
        // The message has to name the item (row 1 is O.2, counted from 1), the letter that cannot
        // be stored and its capital as the way out.
        QVERIFY2(message.contains("O.2 «" + unstorable + "»"), qPrintable(message));
        QVERIFY2(message.contains("символ «" + unstorable.left(1) + "»"), qPrintable(message));
        QVERIFY2(message.contains("заглавной: «" + unstorable.left(1).toUpper() + "»"),
                 qPrintable(message));
        QVERIFY(editor->IsModified());
        QCOMPARE(Cell(0, 1), QStringLiteral("5"));
        QCOMPARE(editor->Matrix().Names().at(1), unstorable);
    }

    void openingAFileThatBreaksTheRules()
    {
        // 3 above with 0.333 below (the usual reciprocal form), a diagonal 2, 2.7 off the scale.
        const QString path = kelm::test::WriteMatrixFile(
            dir.filePath("loose.cry"),
            kelm::test::Lines({"3", "    1    3  2.7", "0.333    2    1", "    0    0    1", "Цель",
                               "А", "Б", "В"}));
        Open();
        editor->OpenFile(path);
        QCOMPARE(editor->Matrix().Order(), 3);
        QCOMPARE(Cell(0, 1), QStringLiteral("3"));
        // The value is kept as read, not rounded to the reciprocal of 3: 1 / 0.333 = 3.003.
        QCOMPARE(Cell(1, 0), QStringLiteral("1/3.003"));
        auto* list = Child<QListWidget>("DeviationsList");
        QVERIFY(Child<QWidget>("DeviationsBox")->isVisible());
        QStringList lines;
        for (int k = 0; k < list->count(); ++k)
            lines << list->item(k)->text();
        // Reported in row order with indices from 1. The two zeros in the last row are empty
        // fields, not deviations.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith("(1, 2) = 3 и (2, 1) = 0.333: не взаимно обратны"),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("(1, 3) = 2.7: вне шкалы"), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith("(2, 2) = 2: на диагонали"), qPrintable(lines[2]));
        // Deviations found on opening are not edits: the values are still those of the file.
        QVERIFY(!editor->IsModified());

        // A file holds reciprocal judgements only: saving asks first, and a cancel keeps the
        // values as the file gave them, unwritten.
        const QByteArray before = kelm::ReadFileBytes(path);
        // The target is the opened file itself, so a write before the question was answered would
        // show up in the byte comparison.
        AnswerSave(path);
        guard.Expect([](QWidget* widget) {
            qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Cancel)->click();
        });
        QVERIFY(!editor->SaveAs());
        guard.Verify();
        QCOMPARE(kelm::ReadFileBytes(path), before);
        QCOMPARE(editor->Matrix().Value(1, 0), 0.333);

        // An edited pair is written in the canonical form; the rest only after normalising.
        Type(Grid(), 0, 1, "4");
        QCOMPARE(Cell(1, 0), QStringLiteral("1/4"));
        QCOMPARE(editor->Matrix().Value(1, 1), 2.0);
        Child<QPushButton>("NormaliseButton")->click();
        QCOMPARE(editor->Matrix().Value(1, 1), 1.0);
        // Normalising repairs reciprocity and the diagonal but changes no judgement. 2.7 is off
        // the scale yet has a valid reciprocal, so its entry stays in the list.
        QCOMPARE(list->count(), 1); // 2.7 is still the user's judgement
        // No handler is set for this save: once the matrix is reciprocal there is nothing left to
        // ask.
        QVERIFY(editor->Save());
        QVERIFY(!editor->IsModified());
        const kelm::TMatrixFile file = ReadCompleted(path, '.');
        QVERIFY(kelm::IsReciprocal(file.RawMatrix, 3));
        QCOMPARE(file.RawMatrix[0][2], 2.7);
    }

    void savingKeepsTheUntouchedCellsOfAFile_data()
    {
        QTest::addColumn<int>("answer");
        // The expected fields are those in the file before completion, where 0 stands for an empty
        // field.
        QTest::addColumn<QList<QList<double>>>("fields");
        // Only the edited pair canonical: 1/4 as the file writes it, 4/10, its lower field
        // empty; the other cells as the file had them.
        QTest::newRow("keep") << int(QMessageBox::No)
                              << QList<QList<double>>{{1, 3, 2.7}, {0.333, 2, 0.4}, {0, 0, 1}};
        // Normalising empties the lower field 0.333, which the 3 above it implies, and turns the
        // diagonal 2 into 1. The off-scale 2.7 stays.
        QTest::newRow("normalise all")
            << int(QMessageBox::Yes) << QList<QList<double>>{{1, 3, 2.7}, {0, 1, 0.4}, {0, 0, 1}};
    }

    void savingKeepsTheUntouchedCellsOfAFile()
    {
        QFETCH(int, answer);
        QFETCH(QList<QList<double>>, fields);
        const QString path = kelm::test::WriteMatrixFile(
            dir.filePath(QStringLiteral("kept-%1.cry").arg(QTest::currentDataTag())),
            kelm::test::Lines({"3", "    1    3  2.7", "0.333    2    1", "    0    0    1", "Цель",
                               "А", "Б", "В"}));
        Open();
        editor->OpenFile(path);
        // Editing one pair leaves the 0.333 and the diagonal 2 untouched, so the save still has to
        // ask what to do with them.
        Type(Grid(), 1, 2, "1/4");
        QCOMPARE(Cell(2, 1), QStringLiteral("4"));

        QStringList buttons;
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // The captions are collected before the click, because the box is gone once Save()
            // returns.
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        QVERIFY(editor->Save());
        guard.Verify();
        QCOMPARE(buttons.size(), 3);
        QVERIFY(buttons.contains(QStringLiteral("Записать как в файле")));
        QVERIFY(!editor->IsModified());

        // Read without completion, which would fill the empty fields this test is about.
        kelm::TMatrixFile file = kelm::ReadMatrixFile(path, '.');
        QCOMPARE(file.Order, 3);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                QVERIFY2(file.RawMatrix[i][j] == fields[i][j],
                         qPrintable(QStringLiteral("field (%1, %2) = %3")
                                        .arg(i + 1)
                                        .arg(j + 1)
                                        .arg(file.RawMatrix[i][j])));
        }
        QCOMPARE(file.Goal, QStringLiteral("Цель"));
        QCOMPARE(file.Names, QStringList({"А", "Б", "В"}));
        // What the file completes to is what the editor shows.
        kelm::CompleteJudgementMatrix(file.RawMatrix, 3);
        // Holds for both answers. After "keep" the completed file still has 0.333 and the diagonal
        // 2, as the editor does; after "normalise all" the editor's own matrix must have been
        // normalised too, not just the file.
        QCOMPARE(file.RawMatrix, editor->Matrix().Matrix());
        QCOMPARE(file.RawMatrix[2][1], 4.0);
    }

    void largeOrderOpensReadOnly()
    {
        QStringList lines{"16"};
        for (int i = 0; i < 16; ++i)
            lines << QString("    1").repeated(16);
        // The file ends after the matrix rows, with neither goal nor names, and must still open.
        const QString path =
            kelm::test::WriteMatrixFile(dir.filePath("large.cry"), kelm::test::Lines(lines));
        Open();
        editor->OpenFile(path);
        QVERIFY(editor->IsReadOnly());
        QVERIFY(Child<QLabel>("ReadOnlyNote")->isVisible());
        QVERIFY(!(Grid()->model()->flags(Grid()->model()->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!Child<QPushButton>("SaveButton")->isEnabled());
        QVERIFY(editor->Figures().Analysis);
        // The analysis is available at order 16, but without a consistency ratio, so code that
        // shows the figures must handle an empty one.
        QVERIFY(!editor->Figures().Analysis->ConsistencyRatio);
    }

    void unsavedChangesPrompt_data()
    {
        // "closed" tells whether the window goes away, "written" whether the file is on disk
        // afterwards. Discard is the row where the two differ.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
        QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    }

    void unsavedChangesPrompt()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        Open();
        const QString path =
            dir.filePath(QStringLiteral("prompt-%1.cry").arg(QTest::currentDataTag()));
        AnswerSave(path);
        // Nothing changed: closing asks nothing.
        QVERIFY(editor->Save());
        // The first save gave the editor its path and the name used in the question. With the file
        // removed again, its existence at the end shows whether the answer wrote it.
        QFile::remove(path);
        Type(Grid(), 0, 2, "9");
        QString question;
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            question = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        editor->close();
        guard.Verify();
        QCOMPARE(question,
                 QStringLiteral("Сохранить изменения в «%1»?").arg(QFileInfo(path).fileName()));
        // A closed editor may already be deleted or just hidden and waiting for deletion; the
        // condition covers both.
        QCOMPARE(editor && editor->isVisible(), !closed);
        QCOMPARE(QFile::exists(path), written);
        if (written)
            QCOMPARE(ReadCompleted(path, '.').RawMatrix[0][2], 9.0);
    }
};

// The test class is declared in this source file, so its meta-object code has to be included
// below; without it the Q_OBJECT class would not link.
KELM_UI_TEST_MAIN(TestMatrixEditor)
#include "tst_matrixeditor.moc"
