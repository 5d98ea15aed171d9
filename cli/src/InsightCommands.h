// SPDX-License-Identifier: MIT
#pragma once

// What kelm-cli methods and diagnose share: the target (one matrix file or a hierarchy
// folder), the output format and the decimal separator.

#include "CliSupport.h"

#include "kelm/analysis/IncompleteMatrix.h"

#include "kelm/model/NumberStyle.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace kelm::cli
{

struct InsightTarget {
    QString Path;
    /// A folder, or a file with --hierarchy: the hierarchy of that folder.
    bool Hierarchy = false;
    bool Json = false;
    TNumberStyle Style;
    /// --missing: how a matrix file with missing judgements is completed.
    TMissingMethod Missing = TMissingMethod::Llsm;
};

/// Reads the options every decision-support subcommand takes (--format, --decimal-separator,
/// --missing, --hierarchy) and its one path. Returns the usage problem, nullopt when the line is
/// fine.
std::optional<QString> ParseInsightTarget(const char* command, const Arguments& parsed,
                                          InsightTarget& target);

/// The flags and valued options of ParseInsightTarget, for ParseArguments.
QStringList InsightFlags();
QStringList InsightValued();

/// What a subcommand prints: lines, each ended by "\n", or one JSON text with its "\n", as
/// UTF-8.
QByteArray LinesOutput(const QStringList& lines);
QByteArray JsonOutput(const std::string& json);

} // namespace kelm::cli
