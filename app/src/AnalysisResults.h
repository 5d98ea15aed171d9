// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "AnalysisSource.h"

#include "kelm/insight/Applicability.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/DynamicSensitivity.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Methods.h"
#include "kelm/insight/Sensitivity.h"

#include <QByteArray>
#include <QChar>

#include <exception>
#include <memory>
#include <mutex>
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

/// The source of the analysis window, read from disk once for all its tabs, the first time
/// a tab's computation asks for it: as kelm-cli diagnose and methods load it, and as kelm-cli
/// sensitivity does (any judgement of a hierarchy), each with its own error.
class TSourceLoad
{
public:
    TSourceLoad(TAnalysisSource source, TNumberStyle style);

    const TAnalysisSource& Source() const { return source_; }
    const TNumberStyle& Style() const { return style_; }
    /// The matrix, or the hierarchy as the tab of view loads it; its error raised. Reads the
    /// source on the calling thread the first time; a caller meanwhile waits for it.
    const TMatrixDocument& Matrix();
    const THierarchy& Hierarchy(TAnalysisView view);

private:
    void Read();

    TAnalysisSource source_;
    TNumberStyle style_;
    std::once_flag read_;
    std::optional<TMatrixDocument> matrix_;
    THierarchyLoads hierarchy_;
    std::exception_ptr matrixError_;
};

/// Computes what the tab of view shows from the source read once, with the errors kelm-cli
/// diagnose, methods or sensitivity gives for the same input. Runs off the GUI thread: it
/// touches no widget. control follows a diagnosis and may stop it (it then raises
/// DiagnosisCancelled).
TAnalysisResults ComputeView(TSourceLoad& load, TAnalysisView view,
                             TDiagnosisControl* control = nullptr);
/// ComputeView of the source read afresh for this view alone.
TAnalysisResults ComputeView(const TAnalysisSource& source, TAnalysisView view,
                             const TNumberStyle& style, TDiagnosisControl* control = nullptr);

/// What kelm-cli matrix|hierarchy --format=json (or csv) prints for the source.
QByteArray ExportText(const TAnalysisSource& source, bool json, const TNumberStyle& style);

} // namespace kelm
