// SPDX-License-Identifier: MIT
#include "AnalysisResults.h"

#include "kelm/insight/Applicability.h"
#include "kelm/insight/Results.h"

namespace kelm
{

TAnalysisResults ComputeView(const TAnalysisSource& source, TAnalysisView view,
                             const TNumberStyle& style, TDiagnosisControl* control)
{
    TDiagnosisOptions diagnosis;
    diagnosis.Control = control;
    TAnalysisResults results;
    results.Source = source;
    if (source.IsHierarchy() && view == TAnalysisView::Dynamic) {
        // A tree as well: its goal's children are the criteria.
        results.Problem = LoadWeightProblem(source.Path, style);
        return results;
    }
    if (source.IsHierarchy()) {
        // kelm-cli sensitivity takes any judgement the Hierarchy command takes, and missing
        // ones (completed by LLSM); methods and diagnose need positive ones.
        const THierarchy& hierarchy =
            results.Hierarchy.emplace(view == TAnalysisView::Sensitivity
                                          ? LoadHierarchy(source.Path, style.Separator,
                                                          AlglibEigenSolver, TMissingMethod::Llsm)
                                          : LoadPositiveHierarchy(source.Path, style));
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
            results.Reversals =
                std::make_shared<const std::vector<TReversal>>(AllReversals(*results.Sensitivity));
            break;
        }
        case TAnalysisView::Dynamic:
            break;
        }
        return results;
    }
    const TMatrixDocument& document =
        results.Matrix.emplace(LoadPositiveMatrix(source.Path, style));
    switch (view) {
    case TAnalysisView::Diagnosis:
        results.Diagnosis = DiagnoseMatrix(document.Analysis, diagnosis);
        break;
    case TAnalysisView::Methods:
        results.Methods = CompareMethods(document.Analysis);
        results.Consistency = MeasureConsistency(document.Analysis);
        break;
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
