// SPDX-License-Identifier: MIT
#include "AnalysisResults.h"

#include "kelm/insight/Applicability.h"
#include "kelm/insight/Results.h"

namespace kelm
{

TAnalysisResults ComputeResults(const TAnalysisSource& source, QChar separator)
{
    TAnalysisResults results;
    results.Source = source;
    if (source.IsHierarchy()) {
        const THierarchy& hierarchy =
            results.Hierarchy.emplace(LoadPositiveHierarchy(source.Path, separator));
        if (hierarchy.Analysed) {
            results.HierarchyMethods = CompareHierarchyMethods(hierarchy);
            results.HierarchyDiagnosis = DiagnoseHierarchy(hierarchy);
            TSensitivityOptions options;
            options.Curves = true;
            results.Sensitivity = AnalyseSensitivity(hierarchy, options);
        }
    } else {
        const TMatrixDocument& document =
            results.Matrix.emplace(LoadPositiveMatrix(source.Path, separator));
        results.Methods = CompareMethods(document.Analysis);
        results.Consistency = MeasureConsistency(document.Analysis);
        results.Diagnosis = DiagnoseMatrix(document.Analysis);
    }
    return results;
}

QByteArray ExportText(const TAnalysisSource& source, bool json, QChar separator)
{
    std::string text;
    if (source.IsHierarchy())
        text = json ? HierarchyResultJson(source.Path, separator)
                    : HierarchyResultCsv(source.Path, separator);
    else
        text = json ? MatrixResultJson(source.Path, separator)
                    : MatrixResultCsv(source.Path, separator);
    return QByteArray::fromStdString(text);
}

} // namespace kelm
