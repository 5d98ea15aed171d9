// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

// The verdicts on a matrix's consistency. Each names its rule and its limit, so that two
// verdicts that disagree (the program's rule and Saaty's stricter recommendation for small
// matrices, say) read as two rules, not as two answers to one question. The editor, the
// analysis window and the text reports word them through these functions only.

#include "kelm/insight/Consistency.h"

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace kelm
{

/// One measure held against one limit.
struct TVerdict {
    enum class TRule {
        Program,      ///< CR <= 0.1 with the program's random-index table, as the reports
        Saaty,        ///< CR <= Saaty's recommended limit for the order (0.05, 0.08, 0.1)
        Gci,          ///< GCI <= its limit for the order (0.31, 0.35, 0.37)
        AlonsoLamata, ///< lambda max <= n + 0.1 (1.7699 n - 4.3513)
    };
    TRule Rule = TRule::Program;
    /// The order of the matrix, which some rules name.
    int Order = 0;
    long double Value = 0;
    long double Limit = 0;
    bool Acceptable = false;
};

/// The program's own limit of CR, the one its reports state.
inline constexpr long double ProgramCrLimit = 0.1L;

/// The verdicts that the figures of an analysed matrix of the order allow, in the order
/// Program, Saaty, Gci, AlonsoLamata; a rule whose figure or limit is undefined is left out.
std::vector<TVerdict> ConsistencyVerdicts(int order, const TConsistency& consistency);

/// A limit as the rules write it: the shortest text of at most four decimals, with the
/// separator ("0,1", "0,05", "3,0958").
QString LimitText(long double limit, const TNumberStyle& style);

/// The rule with its limit: "ОС ≤ 0,1 (правило программы)", "ОС ≤ 0,05 (рекомендация
/// Саати для n = 3)", "GCI ≤ 0,31 (Агуарон и Морено-Хименес)", "λmax ≤ 3,0958 (Алонсо и
/// Ламата)".
QString VerdictRule(const TVerdict& verdict, const TNumberStyle& style);

/// "приемлемо" or "неприемлемо".
QString VerdictWord(bool acceptable);

/// The rule and its verdict: "ОС ≤ 0,1 (правило программы): приемлемо".
QString VerdictText(const TVerdict& verdict, const TNumberStyle& style);

/// One line where the verdicts disagree, naming the rules on each side; none where they
/// agree (or there are fewer than two).
std::optional<QString> VerdictsNote(const std::vector<TVerdict>& verdicts,
                                    const TNumberStyle& style);

} // namespace kelm
