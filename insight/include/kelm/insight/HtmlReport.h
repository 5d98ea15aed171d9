// SPDX-License-Identifier: MIT
#pragma once

// The shareable report: one self-contained HTML5 file (UTF-8, Russian) of a matrix file (its
// missing judgements completed), a hierarchy folder or a decision tree, with the tables of the
// analysis, the charts as inline SVG, the judgements with their verbal reading, the verdicts with
// their rules and the source file names, styled to print well. Every figure of the JSON results of
// the same source is in it: shown rounded, and held exactly (the JSON's shortest text) in the
// cell's data-value.

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/IncompleteDocument.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/TreeAnalysis.h"

#include <QChar>
#include <QString>

#include <string>

namespace kelm
{

/// The report of one analysed matrix file; numbers shown with the separator.
std::string MatrixHtmlReport(const TMatrixDocument& document, QChar separator);
/// The report of one hierarchy.
std::string HierarchyHtmlReport(const THierarchy& hierarchy, QChar separator);

/// The report of a matrix file with missing judgements: its completion by the method asked
/// for, as MatrixHtmlReport, then the cells completed and the three completions side by side.
std::string IncompleteMatrixHtmlReport(const TIncompleteDocument& incomplete, QChar separator);
/// The report of a decision tree: the syntheses analysed, then every node's matrix with its
/// local and global weight.
std::string TreeHtmlReport(const TDecisionTree& tree, const TTreeAnalysis& analysis,
                           QChar separator);

/// What `kelm-cli report` writes for path: a matrix file, or with hierarchy the hierarchy
/// of a folder or of a file in one; loaded as the matrix and hierarchy commands load them,
/// with their errors. A folder with a sub-folder is a tree, loaded as the tree command loads
/// it, and reported in all three synthesis modes. Missing judgements of a matrix file or of a
/// tree are completed by missing.
std::string HtmlReportOf(const QString& path, bool hierarchy, QChar separator,
                         TMissingMethod missing = TMissingMethod::Llsm);

} // namespace kelm
