// SPDX-License-Identifier: MIT
#include "kelm/app/LiveFigures.h"

#include "kelm/insight/Applicability.h"
#include "kelm/reports/Commands.h"

namespace kelm
{

// Analyses a judgement matrix in two guarded stages. When the first fails or does not converge,
// the result carries Error and an empty Analysis; when the second fails, Error is set beside an
// Analysis that is still filled, so a reader must check both.
TLiveFigures ComputeLiveFigures(const TJudgementMatrix& matrix)
{
    TLiveFigures figures;
    const int order = matrix.Order();
    std::optional<TMatrixAnalysis> analysis;
    if (const std::optional<QString> error = RunExplainedCommand([&] {
            RequirePositive(matrix.Matrix(), order);
            analysis = AnalyseMatrix(matrix.Matrix(), order);
        })) {
        figures.Error = *error;
        return figures;
    }
    if (!analysis->Converged) {
        figures.Error = QStringLiteral("Алгоритм не сошелся!!!");
        return figures;
    }
    TDiagnosisOptions options;
    options.Effects = false;
    if (const std::optional<QString> error = RunExplainedCommand([&] {
            figures.Consistency = MeasureConsistency(*analysis);
            const TDiagnosis diagnosis = DiagnoseMatrix(*analysis, options);
            // Takes the first judgement listed as the worst one, and only when its deviation
            // exceeds ConsistentDeviation; otherwise Worst stays empty.
            if (diagnosis.Applicable && diagnosis.Converged && !diagnosis.Judgements.empty() &&
                diagnosis.Judgements.front().Deviation > ConsistentDeviation)
                figures.Worst = diagnosis.Judgements.front();
        })) {
        figures.Error = *error;
    }
    figures.Analysis = std::move(analysis);
    return figures;
}

} // namespace kelm
