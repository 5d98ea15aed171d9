// SPDX-License-Identifier: MIT
#pragma once

// The questionnaire over a judgement matrix: one pair at a time, in an order that relates
// every item to every other as early as it can, so that the figures of the answers so far
// (the unasked pairs completed from the asked ones) are there from the (n-1)th answer on.

#include "kelm/documents/JudgementMatrix.h"

#include <optional>
#include <utility>
#include <vector>

namespace kelm
{

/// The pairs (i < j, 0-based) of n items in the order they are asked: first the chain
/// (0,1), (1,2), …, (n-2,n-1), whose n-1 answers connect every item, then the others by
/// growing distance: (0,2), (1,3), …, (0,3), …, (0,n-1).
std::vector<std::pair<int, int>> QuestionnairePairs(int n);

/// The answers of one questionnaire. Each pair's answer starts as the matrix's judgement
/// (1 where the pair is missing) and counts once the pair has been asked.
class TQuestionnaire
{
public:
    explicit TQuestionnaire(const TJudgementMatrix& start);

    int Count() const { return int(pairs_.size()); }
    /// The kth pair asked (row < column).
    std::pair<int, int> Pair(int k) const { return pairs_[size_t(k)]; }
    /// "Row against column" of the kth pair.
    double Answer(int k) const { return answers_[size_t(k)]; }
    bool Asked(int k) const { return asked_[size_t(k)]; }
    /// Whether every pair has been asked.
    bool Complete() const;
    /// The position of the pair (either way round) in the order; none for a diagonal cell.
    std::optional<int> IndexOf(int row, int column) const;

    /// The kth pair is put to the user: from now on its answer counts.
    void Ask(int k) { asked_[size_t(k)] = true; }
    /// Answers the kth pair "row against column" (and asks it).
    void SetAnswer(int k, double value);

    /// The matrix of the answers so far: the asked pairs judged, the others missing and
    /// completed from them; none while the asked pairs leave some item unrelated.
    std::optional<TJudgementMatrix> Answers() const;

private:
    TJudgementMatrix start_;
    std::vector<std::pair<int, int>> pairs_;
    std::vector<double> answers_;
    std::vector<bool> asked_;
};

} // namespace kelm
