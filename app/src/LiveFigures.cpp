// SPDX-License-Identifier: MIT
#include "kelm/app/LiveFigures.h"

#include "kelm/reports/Commands.h"

namespace kelm
{

TLiveFigures ComputeLiveFigures(const TJudgementMatrix& matrix)
{
    TLiveFigures figures;
    const int order = matrix.Order();
    std::optional<TMatrixAnalysis> analysis;
    if (const std::optional<QString> error =
            RunCommand([&] { analysis = AnalyseMatrix(matrix.Matrix(), order); })) {
        figures.Error = *error;
        return figures;
    }
    if (!analysis->Converged) {
        figures.Error = QStringLiteral("Алгоритм не сошелся!!!");
        return figures;
    }
    figures.Analysis = std::move(analysis);
    return figures;
}

} // namespace kelm
