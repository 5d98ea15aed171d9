// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

// The text, JSON and CSV forms of a hierarchy's sensitivity analysis. kelm-cli and the
// window's export write these exact texts.

#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Sensitivity.h"

#include <QChar>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>

namespace kelm
{

/// What the per-criterion parts show: every criterion (0) or criterion k alone.
struct TSensitivityView {
    int Criterion = 0;
    /// The per-criterion parts alone (and the curves): no heading, no reversal rows, critical
    /// criteria, degrees nor performance. A tree's inner node shows itself so.
    bool PerCriterionOnly = false;
    bool Shows(int k) const { return Criterion == 0 || Criterion == k; }
};

/// The Russian fixed-pitch report, one string per line, numbers with the report formatter and
/// the separator given. A hierarchy left unanalysed (fewer than three entries) gets the one
/// line that says there is nothing to vary.
QStringList SensitivityText(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                            const TNumberStyle& style, const TSensitivityView& view = {});

/// The JSON object on one line, ended by "\n"; "curves" only when the curves were computed.
std::string SensitivityJson(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                            const TSensitivityView& view = {});

/// CSV with a header: the curves (criterion,x,O.1,...,O.M) when they were computed, the
/// reversal table otherwise.
std::string SensitivityCsv(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                           const TSensitivityView& view = {});

/// Where a writer puts its text as it goes, piece by piece in order (UTF-8). The curves of
/// many steps come out a point at a time, so that the text is never held whole.
using TTextSink = std::function<void(std::string_view)>;

/// SensitivityText's lines, each with "\n", SensitivityJson's and SensitivityCsv's text,
/// into sink as they are made.
void WriteSensitivityText(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                          const TNumberStyle& style, const TSensitivityView& view,
                          const TTextSink& sink);
void WriteSensitivityJson(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                          const TSensitivityView& view, const TTextSink& sink);
void WriteSensitivityCsv(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                         const TSensitivityView& view, const TTextSink& sink);

/// The line of a hierarchy that has nothing to vary: "one criterion: nothing to vary" for a
/// folder of two entries (one criterion), "no criteria: nothing to vary" for fewer.
QString NothingToVary(const THierarchy& hierarchy);

} // namespace kelm
