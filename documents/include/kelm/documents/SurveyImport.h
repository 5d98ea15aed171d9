// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

// A survey table turned into one matrix file (or one decision folder) per respondent.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelm
{

/// One file of an import: its path relative to the output folder and its bytes.
struct TSurveyFile {
    QString Path;
    QByteArray Bytes;
};

struct TSurveyImport {
    QStringList Respondents;
    /// Every file, weights.csv last when the table has a weight column.
    std::vector<TSurveyFile> Files;
};

/// Reads the survey table csv (UTF-8, RFC 4180) against the structure of templatePath (a
/// matrix file or a decision folder): a header "respondent", an optional "weight", then one
/// column per judgement "NODE: A vs B" (NODE the goal, or the node's criteria below the goal
/// joined with "/"); a cell "3", "1/3", "1" (signedCells: k >= 1 for A, -k for B), empty for
/// a missing judgement. Each respondent becomes "<respondent>.cry" or the folder
/// "<respondent>/" with the template's files. Nothing is written; a bad cell (not a number,
/// not positive, or a value the file cannot hold) raises an error naming its row and column.
TSurveyImport PrepareSurveyImport(const QString& templatePath, const QByteArray& csv,
                                  bool signedCells, const TNumberStyle& style);

/// Writes the files of an import under folder (made where missing). Every file is checked and
/// encoded before the first is written; each folder is saved all or nothing.
void SaveSurveyImport(const QString& folder, const TSurveyImport& import);

} // namespace kelm
