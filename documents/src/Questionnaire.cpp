// SPDX-License-Identifier: MIT
#include "kelm/documents/Questionnaire.h"

#include <algorithm>

namespace kelm
{

std::vector<std::pair<int, int>> QuestionnairePairs(int n)
{
    std::vector<std::pair<int, int>> pairs;
    for (int distance = 1; distance < n; ++distance)
        for (int i = 0; i + distance < n; ++i)
            pairs.emplace_back(i, i + distance);
    return pairs;
}

TQuestionnaire::TQuestionnaire(const TJudgementMatrix& start)
    : start_(start), pairs_(QuestionnairePairs(start.Order()))
{
    for (const auto& [i, j] : pairs_)
        answers_.push_back(start.IsMissing(i, j) ? 1.0 : start.Value(i, j));
    asked_.assign(pairs_.size(), false);
}

bool TQuestionnaire::Complete() const
{
    return std::all_of(asked_.begin(), asked_.end(), [](bool asked) { return asked; });
}

std::optional<int> TQuestionnaire::IndexOf(int row, int column) const
{
    const std::pair<int, int> pair(std::min(row, column), std::max(row, column));
    const auto found = std::find(pairs_.begin(), pairs_.end(), pair);
    if (row == column || found == pairs_.end())
        return std::nullopt;
    return int(found - pairs_.begin());
}

void TQuestionnaire::SetAnswer(int k, double value)
{
    answers_[size_t(k)] = value;
    asked_[size_t(k)] = true;
}

std::optional<TJudgementMatrix> TQuestionnaire::Answers() const
{
    // A fresh matrix: the start's goal and names, none of its file's fields.
    TJudgementMatrix answers(start_.Order());
    answers.SetGoal(start_.Goal());
    for (int item = 0; item < start_.Order(); ++item)
        answers.SetName(item, start_.Names().value(item));
    for (size_t k = 0; k < pairs_.size(); ++k)
        answers.SetJudgement(pairs_[k].first, pairs_[k].second, answers_[k]);
    // Leaving out pairs one by one only ever removes edges, so the first refusal says that
    // the asked pairs alone do not connect the items.
    for (size_t k = 0; k < pairs_.size(); ++k)
        if (!asked_[k] && answers.SetMissing(pairs_[k].first, pairs_[k].second))
            return std::nullopt;
    return answers;
}

} // namespace kelm
