// SPDX-License-Identifier: MIT
#pragma once

// The text, JSON and CSV forms of a weight moved by hand (what-if) and of two objects head
// to head. kelm-cli prints these; the window's dynamic sensitivity tab shows the same
// figures and says a crossing in CrossingSentence's words.

#include "kelm/insight/DynamicSensitivity.h"
#include "kelm/insight/HeadToHead.h"
#include "kelm/model/NumberStyle.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace kelm
{

/// "при весе К.2 = 0,5455 O.1 и O.2 меняются местами": the crossing of criterion's weight,
/// the weight with decimals places and the style's separator.
QString CrossingSentence(const TCrossing& crossing, int criterion, const TNumberStyle& style,
                         int decimals = 4);

/// The Russian fixed-pitch report of the move: the weights and the objects' overall
/// priorities and places before and after, and the criterion's crossings.
QStringList WhatIfText(const TWeightProblem& problem, const TWhatIf& whatIf,
                       const TNumberStyle& style);
/// The JSON object on one line, ended by "\n".
std::string WhatIfJson(const TWeightProblem& problem, const TWhatIf& whatIf);
/// CSV with a header: one row per object (object,label,name,overall_before,rank_before,
/// overall,rank).
std::string WhatIfCsv(const TWeightProblem& problem, const TWhatIf& whatIf);

/// The weight moved before a head-to-head comparison (criterion from 1 set to X), if any.
struct TWeightMove {
    int Criterion = 0;
    long double X = 0;
    /// The others shared 1 - X equally (the criterion's weight was 1).
    bool EqualShares = false;
};

/// The Russian report of the comparison: per criterion its weight, both local priorities,
/// the contribution and the object it favours, and the total; a line names the move, if
/// the weights were moved.
QStringList HeadToHeadText(const TWeightProblem& problem, const THeadToHead& comparison,
                           const std::optional<TWeightMove>& move, const TNumberStyle& style);
std::string HeadToHeadJson(const TWeightProblem& problem, const THeadToHead& comparison,
                           const std::optional<TWeightMove>& move);
/// CSV with a header: one row per criterion (criterion,label,name,weight,local_a,local_b,
/// contribution,favours).
std::string HeadToHeadCsv(const TWeightProblem& problem, const THeadToHead& comparison);

} // namespace kelm
