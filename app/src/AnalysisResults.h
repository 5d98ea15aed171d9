// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "AnalysisSource.h"

#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/DynamicSensitivity.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Methods.h"
#include "kelm/insight/Sensitivity.h"

#include <QByteArray>
#include <QChar>

#include <memory>
#include <optional>

namespace kelm
{

/// What a tab of the analysis window shows for one source, computed by the insight library:
/// the source as loaded, and the figures of that tab alone.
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
    /// Set for an analysed hierarchy, with the one-way curves, and its rank reversals
    /// (AllReversals) made beside it, off the GUI thread: they may be tens of thousands.
    std::optional<TSensitivity> Sensitivity;
    std::shared_ptr<const std::vector<TReversal>> Reversals;

    /// Set for the dynamic sensitivity of a hierarchy or of a tree's goal (no weights when
    /// the folder was left unanalysed).
    std::optional<TWeightProblem> Problem;
};

/// Reads the source again from disk and computes what the tab of view shows, loading it as
/// kelm-cli diagnose, methods or sensitivity does, with their errors for the same input.
/// Runs off the GUI thread: it touches no widget. control follows a diagnosis and may stop
/// it (it then raises DiagnosisCancelled).
TAnalysisResults ComputeView(const TAnalysisSource& source, TAnalysisView view,
                             const TNumberStyle& style, TDiagnosisControl* control = nullptr);

/// What kelm-cli matrix|hierarchy --format=json (or csv) prints for the source.
QByteArray ExportText(const TAnalysisSource& source, bool json, const TNumberStyle& style);

} // namespace kelm
