// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <QChar>
#include <QStringList>

#include <optional>
#include <string>

namespace kelm
{

/// What the diagnosis writers print besides the figures.
struct TDiagnosisPrint {
    /// Rows to print: the first Top of the ordered list, all without it. The best
    /// revision is chosen among every row whatever Top is.
    std::optional<int> Top;
    /// Print Harker's value and the optimal value (computed with TDiagnosisOptions::AllValues).
    bool AllValues = false;
    /// The decimal separator of the text numbers and of the suggested cells, which are
    /// written as a matrix file read with it would hold them.
    TNumberStyle Style;
};

/// The text report of kelm-cli diagnose for one matrix file: Russian, fixed-pitch, numbers
/// with the report formatter; a closing line names the best revision.
QStringList DiagnosisText(const TMatrixDocument& document, const TDiagnosis& diagnosis,
                          const TDiagnosisPrint& print);
/// Every matrix of a hierarchy, each best revision carried through to the overall ranking.
QStringList HierarchyDiagnosisText(const THierarchy& hierarchy,
                                   const std::vector<THierarchyMatrixDiagnosis>& diagnoses,
                                   const TDiagnosisPrint& print);

/// The JSON objects of kelm-cli diagnose --format=json (one line, no line break).
std::string DiagnosisJson(const TMatrixDocument& document, const TDiagnosis& diagnosis,
                          const TDiagnosisPrint& print);
std::string HierarchyDiagnosisJson(const THierarchy& hierarchy,
                                   const std::vector<THierarchyMatrixDiagnosis>& diagnoses,
                                   const TDiagnosisPrint& print);

} // namespace kelm
