// SPDX-License-Identifier: MIT
// kelm-cli diagnose: which judgements make a matrix inconsistent and what would mend them.
#include "InsightCommands.h"
#include "Subcommands.h"

#include "kelm/insight/Applicability.h"
#include "kelm/insight/DiagnosisWriters.h"
#include "kelm/insight/IncompleteDocument.h"
#include "kelm/reports/Commands.h"

namespace kelm::cli
{

int RunDiagnose(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, InsightFlags() << QStringLiteral("--all-values"),
                           InsightValued() << QStringLiteral("--top"), parsed))
        return UsageError(*problem);
    InsightTarget target;
    if (const auto problem = ParseInsightTarget("diagnose", parsed, target))
        return UsageError(*problem);

    TDiagnosisPrint print;
    print.Style = target.Style;
    print.AllValues = parsed.Has(QStringLiteral("--all-values"));
    if (const std::optional<QString> top = parsed.Value(QStringLiteral("--top"))) {
        bool ok = false;
        const int k = top->toInt(&ok);
        if (!ok || k < 0)
            return UsageError(QStringLiteral("--top takes a whole number of rows"));
        print.Top = k;
    }
    TDiagnosisOptions options;
    options.AllValues = print.AllValues;

    // Everything is computed before anything is printed: an error leaves stdout empty.
    QByteArray out;
    QString reason;
    const std::optional<QString> error = RunExplainedCommand(
        [&] {
            if (target.Hierarchy) {
                const THierarchy hierarchy = LoadPositiveHierarchy(target.Path, target.Style);
                const std::vector<THierarchyMatrixDiagnosis> diagnoses =
                    DiagnoseHierarchy(hierarchy, options);
                if (target.Json)
                    out = JsonOutput(HierarchyDiagnosisJson(hierarchy, diagnoses, print));
                else
                    out = LinesOutput(HierarchyDiagnosisText(hierarchy, diagnoses, print));
                return;
            }
            if (const auto incomplete = LoadIncompleteMatrix(target.Path, target.Style.Separator)) {
                // Only the known judgements are diagnosed; each missing one is given with
                // its completed value.
                const TMatrixDocument& document = incomplete->Document;
                const TDiagnosis diagnosis =
                    WithoutMissing(DiagnoseMatrix(document.Analysis, options), *incomplete);
                if (target.Json)
                    out = JsonOutput(
                        WithMissingJson(DiagnosisJson(document, diagnosis, print), *incomplete));
                else
                    out = LinesOutput(DiagnosisText(document, diagnosis, print) +
                                      MissingText(*incomplete, target.Style.Separator));
                return;
            }
            const TMatrixDocument document = LoadPositiveMatrix(target.Path, target.Style);
            const TDiagnosis diagnosis = DiagnoseMatrix(document.Analysis, options);
            if (target.Json)
                out = JsonOutput(DiagnosisJson(document, diagnosis, print));
            else
                out = LinesOutput(DiagnosisText(document, diagnosis, print));
        },
        &reason);
    Write(stdout, out);
    return error ? CommandError(*error, reason) : 0;
}

} // namespace kelm::cli
