// SPDX-License-Identifier: MIT
#pragma once

// A matrix file with missing judgements as the decision-support commands see it: the
// document of its completion, and the three completions side by side.

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/model/NumberStyle.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace kelm
{

struct TIncompleteDocument {
    /// The file's goal and names with the analysis of its completion by Method.
    TMatrixDocument Document;
    TJudgementMask Known;
    TMissingMethod Method = TMissingMethod::Llsm;
    /// LLSM, Harker and optimal, in that order.
    std::vector<TCompletion> Completions;
    /// The missing pairs (Row < Column, 0-based) in row-major order.
    std::vector<std::pair<int, int>> Missing;
};

/// The file read with missing judgements accepted; nullopt when it has none, when it is not
/// a regular file (standard input is read once, by the usual loading), or when it cannot be
/// read so (the usual loading then gives the usual error). Errors of the
/// completion (a graph that falls apart, for one) are raised.
std::optional<TIncompleteDocument>
LoadIncompleteMatrix(const QString& path, QChar separator,
                     TMissingMethod method = TMissingMethod::Llsm);

/// The diagnosis without the rows of missing judgements (the best revision kept only when
/// it is of a known one).
TDiagnosis WithoutMissing(TDiagnosis diagnosis, const TIncompleteDocument& incomplete);

/// The three completions side by side: each missing cell's value by each method (a note
/// where one leaves 1/9 to 9), each method's priorities and lambda max, and that the CR is
/// approximate, with the GCI.
QStringList MissingText(const TIncompleteDocument& incomplete, QChar separator);
/// The same as the members of a JSON object: "cr_approximate": true, "missing": {...}.
/// Spliced before the closing brace of the command's JSON object.
std::string WithMissingJson(const std::string& object, const TIncompleteDocument& incomplete);

} // namespace kelm
