// SPDX-License-Identifier: MIT
// Verbal judgements in the matrix editor: the verbal picker and the slider of the current
// cell, and the questionnaire that asks one pair a screen.
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/documents/JudgementMatrix.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/VerbalScale.h"
#include "kelm/model/MatrixModel.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QTableView>
#include <QTest>

using kelm::TJudgementMatrix;
using kelm::TMatrixEditor;

class TestVerbalEntry : public QObject
{
    Q_OBJECT

private:
    QPointer<TMatrixEditor> editor;
    kelm::test::ModalGuard guard;

    template <typename T> T* Child(const QObject* parent, const char* name) const
    {
        T* child = parent->findChild<T*>(QLatin1String(name));
        if (!child)
            qWarning("no child %s", name);
        return child;
    }
    template <typename T> T* Child(const char* name) const { return Child<T>(editor, name); }
    /// A label's text as read: without the joiners that keep it from wrapping inside a word.
    static QString Shown(const QLabel* label) { return label->text().remove(QChar(0x200D)); }

    void Open(QChar separator)
    {
        editor = new TMatrixEditor(separator);
        editor->SetMatrix(TJudgementMatrix({{1, 3, 2.5}, {1. / 3, 1, 1. / 5}, {0.4, 5, 1}}, 3,
                                           QStringLiteral("Цель"), {"A", "B", "C"}),
                          QString());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
    }
    QTableView* Grid() const { return Child<QTableView>("GridView"); }
    void Select(int row, int column)
    {
        Grid()->setCurrentIndex(Grid()->model()->index(row, column));
    }
    static void Pick(QComboBox* picker, int item)
    {
        picker->setCurrentIndex(item);
        emit picker->activated(item);
    }

    /// A 4 x 4 matrix whose most inconsistent judgement has a suggestion that changes it.
    static TJudgementMatrix Inconsistent()
    {
        return TJudgementMatrix(
            {{1, 3, 5, 1. / 3}, {1. / 3, 1, 3, 1. / 5}, {0.2, 1. / 3, 1, 5}, {3, 5, 0.2, 1}}, 4,
            QStringLiteral("Отдых"), {"Море", "Горы", "Город", "Дача"});
    }

    QDialog* OpenQuestionnaire()
    {
        editor->OpenQuestionnaire();
        // The one just opened: one closed before may wait for its deletion.
        QDialog* dialog = nullptr;
        for (QDialog* open : editor->findChildren<QDialog*>(QStringLiteral("QuestionnaireDialog")))
            if (open->isVisible())
                dialog = open;
        guard.Allow(dialog);
        return dialog;
    }

private slots:
    void init()
    {
        // A text with a placeholder left unfilled is a fault, not a warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^QString::arg")));
    }

    void cleanup()
    {
        if (editor) {
            editor->setAttribute(Qt::WA_DeleteOnClose, false);
            delete editor;
        }
        guard.Verify();
    }

    void verbalPickWritesTheCell_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("ahead");
        QTest::addColumn<int>("degree");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QString>("reading");
        QTest::newRow("row item ahead, C locale")
            << QChar('.') << 0 << 1 << 0 << 5 << 5.0 << "«O.1 A» существенно важнее «O.2 B»";
        QTest::newRow("column item ahead, ru_RU")
            << QChar(',') << 0 << 1 << 1 << 3 << 1. / 3 << "«O.2 B» немного важнее «O.1 A»";
        QTest::newRow("below the diagonal: its upper partner reversed")
            << QChar(',') << 2 << 0 << 0 << 7 << 1. / 7 << "«O.3 C» значительно важнее «O.1 A»";
        QTest::newRow("intermediate step")
            << QChar('.') << 1 << 2 << 1 << 4 << 1. / 4
            << "«O.3 C» между «немного» и «существенно важнее» «O.2 B»";
        QTest::newRow("equal") << QChar(',') << 0 << 2 << 0 << 1 << 1.0
                               << "«O.1 A» и «O.3 C» одинаково важны";
    }
    void verbalPickWritesTheCell()
    {
        QFETCH(QChar, separator);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, ahead);
        QFETCH(int, degree);
        QFETCH(double, upper);
        QFETCH(QString, reading);
        Open(separator);
        Select(row, column);
        // The degree first, then the item ahead: the order of the picks does not matter.
        Pick(Child<QComboBox>("VerbalDegree"), degree - 1);
        Pick(Child<QComboBox>("VerbalAhead"), ahead);
        const int i = std::min(row, column);
        const int j = std::max(row, column);
        QCOMPARE(editor->Matrix().Value(i, j), upper);
        QCOMPARE(editor->Matrix().Value(j, i), 1 / upper);
        QCOMPARE(Child<QLabel>("VerbalReading")->text(), reading);
        QVERIFY(
            Grid()->model()->index(row, column).data(Qt::ToolTipRole).toString().endsWith(reading));
    }

    /// The picker and the slider show the current cell; each writes it, and the other follows.
    void sliderAndPickerFollowTheGrid()
    {
        Open(QChar(','));
        auto* slider = Child<QSlider>("BalanceSlider");
        auto* degree = Child<QComboBox>("VerbalDegree");
        auto* ahead = Child<QComboBox>("VerbalAhead");
        Select(0, 1);
        QCOMPARE(slider->value(), 6); // 9 … 2 from the left: 3 is the seventh
        QCOMPARE(Child<QLabel>("BalanceLeft")->text(), QStringLiteral("O.1 A"));
        QCOMPARE(Child<QLabel>("BalanceRight")->text(), QStringLiteral("O.2 B"));
        Select(1, 0);
        QCOMPARE(slider->value(), 10);
        QCOMPARE(ahead->currentIndex(), 1);
        QCOMPARE(degree->currentIndex(), 2);

        // Two steps towards O.2 on the keyboard: 1/3 becomes 1/5 in the cell and the picker.
        Select(0, 1);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(editor->Matrix().Value(0, 1), 1.0);
        QCOMPARE(degree->currentIndex(), 0);
        QCOMPARE(ahead->currentIndex(), -1);
        slider->triggerAction(QSlider::SliderSingleStepAdd);
        QCOMPARE(editor->Matrix().Value(0, 1), 0.5);
        QCOMPARE(Grid()->model()->index(0, 1).data().toString(), QStringLiteral("1/2"));

        // A value typed in the grid moves both.
        Grid()->model()->setData(Grid()->model()->index(0, 1), QStringLiteral("8"), Qt::EditRole);
        QCOMPARE(slider->value(), 1);
        QCOMPARE(degree->currentIndex(), 7);
        // Off the scale: the nearest step on the slider, no degree, the number in words.
        Select(0, 2);
        QCOMPARE(slider->value(), 6);
        QCOMPARE(degree->currentIndex(), -1);
        QCOMPARE(Child<QLabel>("VerbalReading")->text(),
                 QStringLiteral("«O.1 A» важнее «O.3 C» в 2,5 раза"));
        // The diagonal has nothing to choose.
        Select(1, 1);
        QVERIFY(!slider->isEnabled() && !degree->isEnabled());
    }

    /// Tab leaves the grid for the verbal entry; every label and button of the editor and
    /// the questionnaire has a mnemonic of its own.
    void keyboardReachesTheVerbalEntry()
    {
        Open(QChar('.'));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        Select(0, 1);
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Child<QComboBox>("VerbalAhead"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Child<QComboBox>("VerbalDegree"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Child<QSlider>("BalanceSlider"));
        // Alt+Н: the degree picker.
        for (const auto action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, QApplication::focusWidget(), Qt::Key(QChar(u'Н').unicode()),
                                QStringLiteral("н"), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Child<QComboBox>("VerbalDegree"));

        QDialog* dialog = OpenQuestionnaire();
        QVERIFY(dialog);
        for (const QWidget* window :
             {static_cast<QWidget*>(editor), static_cast<QWidget*>(dialog)}) {
            QSet<QChar> keys;
            QStringList texts;
            for (const QLabel* label : window->findChildren<QLabel*>())
                if (label->buddy() && label->window() == window)
                    texts << label->text();
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
                if (button->window() == window)
                    texts << button->text();
            for (const QString& text : texts) {
                const qsizetype amp = text.indexOf('&');
                if (amp < 0)
                    continue;
                const QChar key = text.at(amp + 1).toLower();
                QVERIFY2(!keys.contains(key), qPrintable(text));
                keys << key;
            }
        }
        dialog->reject();
    }

    /// The questionnaire asks the chain first: the live CR is there, approximate, from the
    /// (n-1)th pair on, and exact at the end.
    void questionnaireShowsTheLiveCr_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("C locale") << QChar('.');
        QTest::newRow("ru_RU") << QChar(',');
    }
    void questionnaireShowsTheLiveCr()
    {
        QFETCH(QChar, separator);
        Open(separator);
        editor->SetMatrix(Inconsistent(), QString());
        QDialog* dialog = OpenQuestionnaire();
        QVERIFY(dialog && dialog->isVisible());
        auto* progress = Child<QLabel>(dialog, "QuestionnaireProgress");
        auto* cr = Child<QLabel>(dialog, "QuestionnaireCr");
        auto* next = Child<QPushButton>(dialog, "QuestionnaireNext");
        auto* finish = Child<QPushButton>(dialog, "QuestionnaireFinish");
        QStringList seen;
        for (int screen = 0; screen < 6; ++screen) {
            QCOMPARE(progress->text(), QStringLiteral("Пара %1 из 6").arg(screen + 1));
            QVERIFY(!finish->isEnabled());
            seen << Child<QLabel>(dialog, "QuestionnaireQuestion")->text();
            if (screen < 2)
                QVERIFY2(cr->text().startsWith(QStringLiteral("ОС появится")),
                         qPrintable(cr->text()));
            else if (screen < 5)
                QVERIFY2(cr->text().startsWith(QStringLiteral("ОС ≈ ")), qPrintable(cr->text()));
            next->click();
        }
        // The chain first: A-B, B-C, C-D.
        QVERIFY(seen.at(0).contains(QStringLiteral("«O.1 Море» или «O.2 Горы»")));
        QVERIFY(seen.at(2).contains(QStringLiteral("«O.3 Город» или «O.4 Дача»")));
        // Every pair asked: the CR is the matrix's own.
        const kelm::TMatrixAnalysis whole =
            kelm::AnalyseMatrix(Inconsistent().Matrix(), Inconsistent().Order());
        const QString exact =
            QStringLiteral("ОС = ") +
            QString::number(double(*whole.ConsistencyRatio), 'f', 4).replace('.', separator);
        QVERIFY2(cr->text().startsWith(exact), qPrintable(cr->text() + " / " + exact));
        QVERIFY(finish->isEnabled());
        dialog->reject();
    }

    void questionnaireFitsAndRemembersItsSize()
    {
        Open(QChar('.'));
        editor->SetMatrix(Inconsistent(), QString());
        const QString problem =
            kelm::test::SizeProblem([this] { return OpenQuestionnaire(); }, [] {});
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    /// The smallest matrices: one pair, or nothing to compare.
    void questionnaireOfTheSmallestMatrices()
    {
        Open(QChar('.'));
        editor->SetMatrix(TJudgementMatrix(2), QString());
        QDialog* dialog = OpenQuestionnaire();
        QCOMPARE(Child<QLabel>(dialog, "QuestionnaireProgress")->text(),
                 QStringLiteral("Пара 1 из 1"));
        Pick(Child<QComboBox>(dialog, "VerbalDegree"), 6);
        Child<QPushButton>(dialog, "QuestionnaireNext")->click();
        QCOMPARE(Shown(Child<QLabel>(dialog, "QuestionnaireWorst")),
                 QStringLiteral("Несогласованных суждений нет."));
        Child<QPushButton>(dialog, "QuestionnaireFinish")->click();
        QCOMPARE(editor->Matrix().Value(0, 1), 7.0);

        editor->SetMatrix(TJudgementMatrix(1), QString());
        dialog = OpenQuestionnaire();
        QVERIFY(Child<QPushButton>(dialog, "QuestionnaireFinish")->isEnabled());
        Child<QPushButton>(dialog, "QuestionnaireFinish")->click();
        QVERIFY(!editor->IsModified());
    }

    /// At the end: the most inconsistent judgement with its suggestion, as the diagnosis
    /// gives them; applied, it is an answer; finished, the answers are the grid's.
    void questionnaireEndsWithTheSuggestion()
    {
        Open(QChar(','));
        editor->SetMatrix(Inconsistent(), QString());
        QDialog* dialog = OpenQuestionnaire();
        auto* slider = Child<QSlider>(dialog, "BalanceSlider");
        // The first pair answered anew on the slider: Море over Горы 3 → 4.
        slider->triggerAction(QSlider::SliderSingleStepSub);
        QCOMPARE(editor->Matrix().Value(0, 1), 3.0);
        for (int screen = 0; screen < 6; ++screen)
            Child<QPushButton>(dialog, "QuestionnaireNext")->click();

        TJudgementMatrix answered = Inconsistent();
        answered.SetJudgement(0, 1, 4);
        kelm::TDiagnosisOptions options;
        options.Effects = false;
        const kelm::TJudgementDiagnosis worst =
            kelm::DiagnoseMatrix(kelm::AnalyseMatrix(answered.Matrix(), 4), options)
                .Judgements.at(0);
        QVERIFY(worst.Changes);
        const QString pair = QStringLiteral("«O.%1 ").arg(worst.Row + 1);
        const QString text = Shown(Child<QLabel>(dialog, "QuestionnaireWorst"));
        QVERIFY2(text.startsWith(QStringLiteral("Наиболее несогласованное суждение: ") + pair),
                 qPrintable(text));
        const QString suggestion = kelm::JudgementText(worst.Suggestion, QChar(','));
        QVERIFY2(text.contains(QStringLiteral("предлагается ") + suggestion), qPrintable(text));

        // «К этой паре» goes back to its screen; the answers stay as they were.
        Child<QPushButton>(dialog, "QuestionnaireToPair")->click();
        const QString title =
            QStringLiteral("O.%1 ").arg(worst.Row + 1) + answered.Names().value(worst.Row);
        const QString other =
            QStringLiteral("O.%1 ").arg(worst.Column + 1) + answered.Names().value(worst.Column);
        QCOMPARE(Child<QLabel>(dialog, "VerbalReading")->text(),
                 kelm::VerbalJudgement(worst.Value, title, other, QChar(',')));
        while (Child<QPushButton>(dialog, "QuestionnaireNext")->isEnabled())
            Child<QPushButton>(dialog, "QuestionnaireNext")->click();
        QCOMPARE(Shown(Child<QLabel>(dialog, "QuestionnaireWorst")), text);
        Child<QPushButton>(dialog, "QuestionnaireApply")->click();
        Child<QPushButton>(dialog, "QuestionnaireFinish")->click();
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        answered.SetJudgement(worst.Row, worst.Column, worst.Suggestion);
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                QCOMPARE(editor->Matrix().Value(i, j), answered.Value(i, j));
        QVERIFY(editor->IsModified());
    }
};

KELM_UI_TEST_MAIN(TestVerbalEntry)
#include "tst_verbalentry.moc"
