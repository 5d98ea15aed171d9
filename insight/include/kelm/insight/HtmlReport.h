// SPDX-License-Identifier: MIT
#pragma once

// The shareable report: one self-contained HTML5 file (UTF-8, Russian) of a matrix file or a
// hierarchy folder, with the tables of the analysis, the charts as inline SVG, the
// judgements with their verbal reading, the verdicts with their rules and the source file
// names, styled to print well. Every figure of the JSON results of the same source is in it:
// shown rounded, and held exactly (the JSON's shortest text) in the cell's data-value.

#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <QChar>
#include <QString>

#include <string>

namespace kelm
{

/// The report of one analysed matrix file; numbers shown with the separator.
std::string MatrixHtmlReport(const TMatrixDocument& document, QChar separator);
/// The report of one hierarchy.
std::string HierarchyHtmlReport(const THierarchy& hierarchy, QChar separator);

/// What `kelm-cli report` writes for path: a matrix file, or with hierarchy the hierarchy
/// of a folder or of a file in one; loaded as the matrix and hierarchy commands load them,
/// with their errors.
std::string HtmlReportOf(const QString& path, bool hierarchy, QChar separator);

} // namespace kelm
