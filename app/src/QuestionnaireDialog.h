// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/app/LiveFigures.h"
#include "kelm/documents/Questionnaire.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kelm
{

class TVerbalEntry;

/// The questionnaire of the matrix editor: one pair a screen, in the order of
/// QuestionnairePairs, each answered on the verbal scale or the slider, with the
/// consistency of the answers so far (approximate, "≈", while pairs are unasked: they are
/// completed from the asked ones). After the last pair a closing screen names the most
/// inconsistent judgement with its suggestion, which a button applies. Accepted, the
/// answers are the editor's to write (Questionnaire()).
class TQuestionnaireDialog : public QDialog
{
    Q_OBJECT
public:
    TQuestionnaireDialog(const TJudgementMatrix& matrix, const TNumberStyle& style,
                         QWidget* parent = nullptr);

    const TQuestionnaire& Questionnaire() const { return questionnaire_; }
    /// The figures of the answers so far; none while they leave an item unrelated.
    const std::optional<TLiveFigures>& Figures() const { return figures_; }
    /// The screen shown: the kth pair, or Count() for the closing screen.
    int Screen() const { return screen_; }
    void ShowScreen(int screen);
    void Next() { ShowScreen(screen_ + 1); }
    void Back() { ShowScreen(screen_ - 1); }
    /// The closing screen's suggestion: the most inconsistent answer set to it.
    void ApplySuggestion();

private:
    void Answer(double value);
    void ShowFigures();
    QString Title(int item) const;

    TNumberStyle style_;
    TQuestionnaire questionnaire_;
    QString goal_;
    QStringList names_;
    int screen_ = 0;
    std::optional<TLiveFigures> figures_;

    QLabel* progress_ = nullptr;
    QLabel* question_ = nullptr;
    TVerbalEntry* entry_ = nullptr;
    QLabel* crLabel_ = nullptr;
    QLabel* worstLabel_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* toPairButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* finishButton_ = nullptr;
};

} // namespace kelm
