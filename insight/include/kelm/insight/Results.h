// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

// The machine-readable forms of the Matrix and Hierarchy results: one JSON object on one line,
// or CSV rows under a header. kelm-cli and the window's export write these exact bytes.

#include "kelm/analysis/Priorities.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <QChar>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace kelm
{

using CsvRow = std::vector<std::string>;

/// A path as the results write it: the bytes of a name that are not UTF-8 (held as lone
/// surrogates, see kelm/data/NativePath.h) show as U+FFFD, the rest exactly.
QString PathText(QString path);
/// The exact bytes of a path that is not UTF-8, as lowercase hexadecimal digits, so that
/// results can be mapped back to their files; empty for a path that is UTF-8 (its text is
/// exact). Written beside PathText as "file_bytes" (or "folder_bytes").
std::string PathBytes(const QString& path);

/// The JSON object of one matrix file, ended by "\n".
std::string MatrixJson(const TMatrixDocument& document);
/// The same written into buffer, which keeps its allocation from call to call: the text is
/// the view returned, into buffer, valid until buffer next changes.
std::string_view MatrixJson(const TMatrixDocument& document, std::string& buffer);
/// The JSON object of one hierarchy, ended by "\n".
std::string HierarchyJson(const THierarchy& hierarchy);
/// The object of an input that failed: kelm, command, "file" (or "folder" for a hierarchy)
/// as given, and the message as the error box shows it; ended by "\n".
std::string ErrorJson(bool hierarchy, const QString& input, const QString& message);

/// file,order,goal,item,label,name,priority,rank,lambda_max,ci,cr
CsvRow MatrixCsvHeader();
/// One row per item in item order; the figures are empty where the decomposition did not
/// converge, and CR is empty above order 15.
std::vector<CsvRow> MatrixCsvRows(const TMatrixDocument& document);
/// folder,level,item,label,name,priority,rank,lambda_max,ci,cr
CsvRow HierarchyCsvHeader();
/// The criteria (weight, rank among the criteria, the criteria matrix's figures), then the
/// objects (overall priority and rank, no figures); none for a folder left unanalysed.
std::vector<CsvRow> HierarchyCsvRows(const THierarchy& hierarchy);
/// The header and the rows as RFC 4180 records.
std::string CsvTable(const CsvRow& header, const std::vector<CsvRow>& rows);
/// The last cell of a matrix's or hierarchy's rows (and of their header) holds its path's bytes
/// where the path is not UTF-8. A table whose paths are all UTF-8 leaves that column out, so
/// that its text stays what it was before the column existed.
CsvRow WithoutPathBytes(CsvRow row);
/// CsvTable of the header and rows, with the bytes column only where withBytes.
std::string PathCsvTable(const CsvRow& header, const std::vector<CsvRow>& rows, bool withBytes);

/// What `kelm-cli matrix --format=json|csv` prints for path (read with the separator given);
/// the errors are the Matrix command's.
std::string MatrixResultJson(const QString& path, const TNumberStyle& style,
                             const EigenSolver& solver = AlglibEigenSolver);
std::string MatrixResultCsv(const QString& path, const TNumberStyle& style,
                            const EigenSolver& solver = AlglibEigenSolver);
/// What `kelm-cli hierarchy --format=json|csv` prints for path (a folder, or a file in one).
std::string HierarchyResultJson(const QString& path, const TNumberStyle& style,
                                const EigenSolver& solver = AlglibEigenSolver);
std::string HierarchyResultCsv(const QString& path, const TNumberStyle& style,
                               const EigenSolver& solver = AlglibEigenSolver);

} // namespace kelm
