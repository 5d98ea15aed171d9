// SPDX-License-Identifier: MIT
#include "AnalysisResults.h"

#include "kelm/insight/Applicability.h"
#include "kelm/insight/Results.h"

namespace kelm
{

// Loads a matrix or hierarchy source and computes the figures one view needs. ComputeView asks
// TSourceLoad for the document, which triggers the single read, then copies it into the results
// and adds the figures of that view. A stored load error is rethrown when the document is asked
// for, so views sharing one load can each report it. ExportText stands apart: it hands the path to
// the text writers and uses no TSourceLoad.
TSourceLoad::TSourceLoad(TAnalysisSource source, TNumberStyle style)
    : source_(std::move(source)), style_(style)
{
}

void TSourceLoad::Read()
{
    std::call_once(read_, [this] {
        if (source_.IsHierarchy()) {
            hierarchy_ = LoadHierarchyBothWays(source_.Path, style_, TMissingMethod::Llsm);
            return;
        }
        try {
            matrix_.emplace(LoadPositiveMatrix(source_.Path, style_));
        } catch (...) {
            // Stored rather than let out: an exception leaving the lambda would leave read_ unset,
            // and the next caller would read the file again.
            matrixError_ = std::current_exception();
        }
    });
}

const TMatrixDocument& TSourceLoad::Matrix()
{
    Read();
    if (matrixError_)
        std::rethrow_exception(matrixError_);
    return *matrix_;
}

const THierarchy& TSourceLoad::Hierarchy(TAnalysisView view)
{
    Read();
    // kelm-cli sensitivity and what-if take any judgement the Hierarchy command takes, and missing
    // ones (completed by LLSM); methods and diagnose need positive ones.
    const std::exception_ptr error =
        view == TAnalysisView::Sensitivity || view == TAnalysisView::Dynamic
            ? hierarchy_.Error
            : hierarchy_.PositiveError;
    // One read can serve some views and fail others: with only PositiveError set, Sensitivity gets
    // the hierarchy while Methods and Diagnosis rethrow.
    if (error)
        std::rethrow_exception(error);
    return *hierarchy_.Hierarchy;
}

TAnalysisResults ComputeView(const TAnalysisSource& source, TAnalysisView view,
                             const TNumberStyle& style, TDiagnosisControl* control)
{
    TSourceLoad load(source, style);
    return ComputeView(load, view, control);
}

TAnalysisResults ComputeView(TSourceLoad& load, TAnalysisView view, TDiagnosisControl* control)
{
    TDiagnosisOptions diagnosis;
    diagnosis.Control = control;
    TAnalysisResults results;
    const TAnalysisSource& source = load.Source();
    results.Source = source;
    // Comes before the general hierarchy branch because a tree path goes to LoadWeightProblem,
    // bypassing the shared read. Only Problem is filled here; results.Hierarchy stays empty.
    if (source.IsHierarchy() && view == TAnalysisView::Dynamic) {
        // A tree as well, read for this tab: its goal's children are the criteria.
        results.Problem = IsTreePath(source.Path)
                              ? LoadWeightProblem(source.Path, load.Style(), TMissingMethod::Llsm)
                              : WeightProblemOf(load.Hierarchy(view));
        return results;
    }
    if (source.IsHierarchy()) {
        // Hierarchy() returns a reference into load, so the results take their own copy.
        const THierarchy& hierarchy = results.Hierarchy.emplace(load.Hierarchy(view));
        if (!hierarchy.Analysed)
            return results;
        switch (view) {
        case TAnalysisView::Diagnosis:
            results.HierarchyDiagnosis = DiagnoseHierarchy(hierarchy, diagnosis);
            break;
        case TAnalysisView::Methods:
            results.HierarchyMethods = CompareHierarchyMethods(hierarchy);
            break;
        case TAnalysisView::Sensitivity: {
            TSensitivityOptions options;
            options.Curves = true;
            results.Sensitivity = AnalyseSensitivity(hierarchy, options);
            // Needs results.Sensitivity already set, since the reversals are derived from it.
            results.Reversals =
                std::make_shared<const std::vector<TReversal>>(AllReversals(*results.Sensitivity));
            break;
        }
        // Dynamic has already returned above for a hierarchy.
        case TAnalysisView::Dynamic:
            break;
        }
        return results;
    }
    const TMatrixDocument& document = results.Matrix.emplace(load.Matrix());
    switch (view) {
    case TAnalysisView::Diagnosis:
        results.Diagnosis = DiagnoseMatrix(document.Analysis, diagnosis);
        break;
    case TAnalysisView::Methods:
        results.Methods = CompareMethods(document.Analysis);
        results.Consistency = MeasureConsistency(document.Analysis);
        break;
    // A matrix source has no figures for these two views, so the results carry just the document.
    case TAnalysisView::Sensitivity:
    case TAnalysisView::Dynamic:
        break;
    }
    return results;
}

QByteArray ExportText(const TAnalysisSource& source, bool json, const TNumberStyle& style)
{
    std::string text;
    if (source.IsHierarchy())
        text =
            json ? HierarchyResultJson(source.Path, style) : HierarchyResultCsv(source.Path, style);
    else
        text = json ? MatrixResultJson(source.Path, style) : MatrixResultCsv(source.Path, style);
    return QByteArray::fromStdString(text);
}

} // namespace kelm
