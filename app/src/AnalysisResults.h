// SPDX-License-Identifier: MIT
#pragma once

#include "AnalysisSource.h"

#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Methods.h"
#include "kelm/insight/Sensitivity.h"

#include <QByteArray>
#include <QChar>

#include <optional>

namespace kelm
{

/// Everything the analysis window shows for one source, computed by the insight library.
struct TAnalysisResults {
    TAnalysisSource Source;
    /// Set for a matrix source, with its methods, measures and diagnosis.
    std::optional<TMatrixDocument> Matrix;
    std::optional<TMethodsComparison> Methods;
    std::optional<TConsistency> Consistency;
    std::optional<TDiagnosis> Diagnosis;

    /// Set for a hierarchy source; the rest only when the folder was analysed.
    std::optional<THierarchy> Hierarchy;
    std::optional<THierarchyMethods> HierarchyMethods;
    std::vector<THierarchyMatrixDiagnosis> HierarchyDiagnosis;
    /// Set for an analysed hierarchy, with the one-way curves.
    std::optional<TSensitivity> Sensitivity;
};

/// Reads the source again from disk and computes what the window shows, with the errors
/// of kelm-cli diagnose, methods and sensitivity for the same input.
TAnalysisResults ComputeResults(const TAnalysisSource& source, QChar separator);

/// What kelm-cli matrix|hierarchy --format=json (or csv) prints for the source.
QByteArray ExportText(const TAnalysisSource& source, bool json, QChar separator);

} // namespace kelm
