// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/app/JudgementMatrix.h"

#include "kelm/insight/MatrixAnalysis.h"

#include <QString>

#include <optional>

namespace kelm
{

/// The most inconsistent judgement of a matrix and the value the other judgements suggest.
struct TJudgementHint {
    /// Zero-based upper cell.
    int Row = 0;
    int Column = 0;
    double Value = 0;
    double Suggestion = 0;
    /// |ln ε| of the judgement.
    long double Deviation = 0;
    /// Whether the suggestion differs from the value.
    bool Changes = false;
};

/// What the editor shows beside the grid after every change.
struct TLiveFigures {
    /// The eigen analysis; none when it failed, with the message in Error.
    std::optional<TMatrixAnalysis> Analysis;
    QString Error;
    /// The geometric consistency index with its limit (orders 3 and more).
    std::optional<long double> Gci;
    std::optional<long double> GciThreshold;
    std::optional<bool> GciAcceptable;
    /// The Alonso–Lamata test: the largest acceptable λmax (orders 3 and more).
    std::optional<long double> AlonsoLamataThreshold;
    std::optional<bool> AlonsoLamataAcceptable;
    /// The judgement of the largest deviation, when the matrix is not consistent.
    std::optional<TJudgementHint> Worst;
};

/// The figures of the matrix as the insight library computes them.
TLiveFigures ComputeLiveFigures(const TJudgementMatrix& matrix);

} // namespace kelm
