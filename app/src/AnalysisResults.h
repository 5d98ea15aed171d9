// SPDX-License-Identifier: MIT
#pragma once

#include "AnalysisSource.h"

#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Sensitivity.h"

#include <QByteArray>
#include <QChar>

#include <optional>

namespace kelm
{

/// Everything the analysis window shows for one source, computed by the insight library.
struct TAnalysisResults {
    TAnalysisSource Source;
    /// Set for a matrix source.
    std::optional<TMatrixDocument> Matrix;
    /// Set for a hierarchy source.
    std::optional<THierarchy> Hierarchy;
    /// Set for an analysed hierarchy, with the one-way curves.
    std::optional<TSensitivity> Sensitivity;
};

/// Reads the source again from disk and computes what the window shows, with the errors
/// of the Matrix and Hierarchy commands.
TAnalysisResults ComputeResults(const TAnalysisSource& source, QChar separator);

/// What kelm-cli matrix|hierarchy --format=json (or csv) prints for the source.
QByteArray ExportText(const TAnalysisSource& source, bool json, QChar separator);

} // namespace kelm
