// SPDX-License-Identifier: MIT
#include "AnalysisResults.h"

#include "kelm/insight/Results.h"

namespace kelm
{

TAnalysisResults ComputeResults(const TAnalysisSource& source, QChar separator)
{
    TAnalysisResults results;
    results.Source = source;
    if (source.IsHierarchy()) {
        results.Hierarchy = LoadHierarchy(source.Path, separator);
        if (results.Hierarchy->Analysed) {
            TSensitivityOptions options;
            options.Curves = true;
            results.Sensitivity = AnalyseSensitivity(*results.Hierarchy, options);
        }
    } else
        results.Matrix = LoadMatrix(source.Path, separator);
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
