// SPDX-License-Identifier: MIT
#include "QuestionnaireDialog.h"
#include "BlankWrapping.h"
#include "JudgementGridModel.h"
#include "VerbalEntry.h"

#include "kelm/app/WindowHabits.h"
#include "kelm/insight/VerbalScale.h"
#include "kelm/insight/Verdicts.h"
#include "kelm/model/NumberFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelm
{

// Takes the user through a matrix's pairs one screen at a time and ends with a closing screen on
// consistency. ShowScreen moves between screens and refills the widgets; Answer and
// ApplySuggestion change only the questionnaire and then call ShowFigures, which recomputes the
// consistency from the current answers. The latest result is kept in figures_, from which the two
// suggestion buttons take the worst judgement. The constructor shows the first screen last, once
// the widgets it fills exist. Only the closing screen enables the button that accepts the dialog.
TQuestionnaireDialog::TQuestionnaireDialog(const TJudgementMatrix& matrix,
                                           const TNumberStyle& style, QWidget* parent)
    : QDialog(parent), style_(style), questionnaire_(matrix), goal_(matrix.Goal()),
      names_(matrix.Names())
{
    setObjectName(QStringLiteral("QuestionnaireDialog"));
    setWindowTitle(QStringLiteral("Опрос по парам - KELM.AHP"));

    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("QuestionnaireProgress"));
    question_ = new QLabel(this);
    question_->setObjectName(QStringLiteral("QuestionnaireQuestion"));
    question_->setWordWrap(true);
    QFont larger = question_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    question_->setFont(larger);
    entry_ = new TVerbalEntry(style_, this);
    crLabel_ = new QLabel(this);
    crLabel_->setObjectName(QStringLiteral("QuestionnaireCr"));
    crLabel_->setWordWrap(true);
    worstLabel_ = new QLabel(this);
    worstLabel_->setObjectName(QStringLiteral("QuestionnaireWorst"));
    worstLabel_->setWordWrap(true);
    // Created without a caption, because that names the suggested value and is set by ShowFigures.
    applyButton_ = new QPushButton(this);
    applyButton_->setObjectName(QStringLiteral("QuestionnaireApply"));
    toPairButton_ = new QPushButton(QStringLiteral("К этой &паре"), this);
    toPairButton_->setObjectName(QStringLiteral("QuestionnaireToPair"));

    backButton_ = new QPushButton(QStringLiteral("< На&зад"), this);
    backButton_->setObjectName(QStringLiteral("QuestionnaireBack"));
    nextButton_ = new QPushButton(QStringLiteral("&Далее >"), this);
    nextButton_->setObjectName(QStringLiteral("QuestionnaireNext"));
    finishButton_ = new QPushButton(QStringLiteral("&Готово"), this);
    finishButton_->setObjectName(QStringLiteral("QuestionnaireFinish"));
    auto* cancelButton = new QPushButton(QStringLiteral("&Отмена"), this);
    cancelButton->setObjectName(QStringLiteral("QuestionnaireCancel"));

    auto* suggestion = new QHBoxLayout;
    suggestion->addWidget(applyButton_);
    suggestion->addWidget(toPairButton_);
    suggestion->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(backButton_);
    buttons->addWidget(nextButton_);
    buttons->addWidget(finishButton_);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progress_);
    layout->addWidget(question_);
    layout->addWidget(entry_);
    layout->addWidget(crLabel_);
    layout->addWidget(worstLabel_);
    layout->addLayout(suggestion);
    layout->addStretch();
    layout->addLayout(buttons);
    FitAndRemember(*this, QStringLiteral("Questionnaire/size"), QSize(620, 380));

    connect(entry_, &TVerbalEntry::Chosen, this, &TQuestionnaireDialog::Answer);
    connect(backButton_, &QPushButton::clicked, this, &TQuestionnaireDialog::Back);
    connect(nextButton_, &QPushButton::clicked, this, &TQuestionnaireDialog::Next);
    connect(finishButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(applyButton_, &QPushButton::clicked, this, &TQuestionnaireDialog::ApplySuggestion);
    connect(toPairButton_, &QPushButton::clicked, this, [this] {
        // Looks up the screen of the worst judgement's pair and falls back to the first screen if
        // the questionnaire has no such pair.
        if (figures_ && figures_->Worst)
            ShowScreen(
                questionnaire_.IndexOf(figures_->Worst->Row, figures_->Worst->Column).value_or(0));
    });
    ShowScreen(0);
}

QString TQuestionnaireDialog::Title(int item) const
{
    return ItemTitle(item, names_);
}

void TQuestionnaireDialog::ShowScreen(int screen)
{
    const int count = questionnaire_.Count();
    // Screens 0 to count - 1 ask the pairs and screen count is the closing one. Three items make
    // three pairs, so screens 0, 1 and 2 ask and 3 closes. With no pairs at all the dialog opens
    // on the closing screen.
    screen_ = std::clamp(screen, 0, count);
    const bool closing = screen_ == count;
    if (!closing) {
        // Called when the pair is shown, not when it is answered, and before ShowFigures below
        // counts the pairs not yet asked.
        questionnaire_.Ask(screen_);
        const auto [row, column] = questionnaire_.Pair(screen_);
        progress_->setText(QStringLiteral("Пара %1 из %2").arg(screen_ + 1).arg(count));
        // Both titles go into one arg call, so a title that itself contains %2 is not expanded by
        // a second replacement.
        const QString question = QStringLiteral("«%1» или «%2»?").arg(Title(row), Title(column));
        // The question is appended after arg has filled in the goal, so a percent sign in an
        // item's title cannot be taken for a placeholder.
        question_->setText(
            goal_.isEmpty() ? QStringLiteral("Что важнее: ") + question
                            : QStringLiteral("Что важнее для цели «%1»: ").arg(goal_) + question);
        entry_->ShowPair(Title(row), Title(column), questionnaire_.Answer(screen_));
    } else {
        progress_->setText(count == 0 ? QStringLiteral("Сравнивать нечего: в матрице один элемент")
                                      : QStringLiteral("Итог: все %1 пар").arg(count));
    }
    question_->setVisible(!closing);
    entry_->setVisible(!closing);
    backButton_->setEnabled(screen_ > 0);
    // Next is off on the closing screen, which has no successor, and Finish is on only there.
    nextButton_->setEnabled(!closing);
    finishButton_->setEnabled(closing);
    (closing ? finishButton_ : nextButton_)->setDefault(true);
    (closing ? finishButton_ : entry_->FirstField())->setFocus();
    ShowFigures();
}

void TQuestionnaireDialog::Answer(double value)
{
    // The closing screen has no pair to store a value for.
    if (screen_ >= questionnaire_.Count())
        return;
    questionnaire_.SetAnswer(screen_, value);
    // Refreshes the figures alone; a full ShowScreen would also refill the entry and move the
    // focus while the user is still choosing.
    ShowFigures();
}

void TQuestionnaireDialog::ApplySuggestion()
{
    // Nothing is applied without a computed worst judgement, or when its suggestion would leave
    // the judgement as it is.
    if (!figures_ || !figures_->Worst || !figures_->Worst->Changes)
        return;
    // Refers into figures_, which ShowFigures resets, so it must not be used after that call.
    const TJudgementDiagnosis& worst = *figures_->Worst;
    if (const std::optional<int> k = questionnaire_.IndexOf(worst.Row, worst.Column))
        questionnaire_.SetAnswer(*k, worst.Suggestion);
    // Recomputed from the changed answers, so the screen may now name another pair as the worst.
    ShowFigures();
}

// Recomputes the consistency of the current answers and shows as much as they allow: a hint while
// they do not yet form a matrix, the error if the analysis fails, otherwise the ratio with its
// verdicts. The worst judgement is added on the closing screen only.
void TQuestionnaireDialog::ShowFigures()
{
    const QChar s = style_.Separator;
    const bool closing = screen_ == questionnaire_.Count();
    worstLabel_->setVisible(closing);
    // Both buttons are hidden first, so each early return below leaves them hidden; only the end
    // of the method shows them again.
    applyButton_->hide();
    toPairButton_->hide();
    // Cleared before the first return, so that the buttons' handlers cannot act on figures of
    // earlier answers.
    figures_.reset();
    const std::optional<TJudgementMatrix> answers = questionnaire_.Answers();
    // Four items, for example, need at least three answered pairs to be linked.
    if (!answers) {
        crLabel_->setText(QStringLiteral("ОС появится, когда ответы свяжут все элементы."));
        return;
    }
    figures_ = ComputeLiveFigures(*answers);
    if (!figures_->Analysis) {
        crLabel_->setText(figures_->Error);
        return;
    }
    const int order = answers->Order();
    // Missing judgements make the ratio an estimate, shown with ≈ and the number of pairs not yet
    // asked.
    const bool approximate = answers->HasMissing();
    QString cr;
    if (const auto& ratio = figures_->Analysis->ConsistencyRatio) {
        cr = (approximate ? QStringLiteral("ОС ≈ %1") : QStringLiteral("ОС = %1"))
                 .arg(FormatFixed(*ratio, 0, 4, s));
        if (approximate) {
            // Counts by whether a pair was asked: with 6 pairs of which 4 were asked, the text
            // says 2 of 6.
            int unasked = 0;
            for (int k = 0; k < questionnaire_.Count(); ++k)
                unasked += questionnaire_.Asked(k) ? 0 : 1;
            cr += QStringLiteral(" (ещё не спрошены %1 из %2 пар: они дополнены по ответам)")
                      .arg(unasked)
                      .arg(questionnaire_.Count());
        }
        // Only these two rules judge the ratio shown here; verdicts on other measures are left
        // out.
        for (const TVerdict& verdict : ConsistencyVerdicts(order, figures_->Consistency))
            if (verdict.Rule == TVerdict::TRule::Program || verdict.Rule == TVerdict::TRule::Saaty)
                cr += QStringLiteral("\n") + VerdictText(verdict, s);
    } else {
        // The analysis can succeed without a ratio, and the text then gives the matrix order as
        // the reason.
        cr = QStringLiteral("ОС: нет таблицы случайных индексов для порядка %1").arg(order);
    }
    crLabel_->setText(cr);
    if (!closing)
        return;
    if (!figures_->Worst) {
        worstLabel_->setText(QStringLiteral("Несогласованных суждений нет."));
        return;
    }
    const TJudgementDiagnosis& worst = *figures_->Worst;
    const QString row = Title(worst.Row);
    const QString column = Title(worst.Column);
    QString text = QStringLiteral("Наиболее несогласованное суждение: «%1» против «%2» = %3 (%4)")
                       .arg(row, column, JudgementText(worst.Value, style_),
                            VerbalJudgement(worst.Value, row, column, s));
    // Changes tells whether the suggestion differs from the present value; if not, the text says
    // that the judgement is already the nearest scale value.
    if (worst.Changes)
        text += QStringLiteral("; предлагается %1 (%2)")
                    .arg(JudgementText(worst.Suggestion, style_),
                         VerbalJudgement(worst.Suggestion, row, column, s));
    else
        text += QStringLiteral("; ближайшее значение шкалы - оно само");
    // Wrapped at its blanks only, so that no label is broken after its point.
    SetWrappedOnlyAtBlanks(*worstLabel_, text + QLatin1Char('.'));
    applyButton_->setText(
        QStringLiteral("При&менить %1").arg(JudgementText(worst.Suggestion, style_)));
    // Offered only when applying would change something, whereas the button leading to the pair is
    // shown either way, so the user can reconsider the answer.
    applyButton_->setVisible(worst.Changes);
    toPairButton_->show();
}

} // namespace kelm
