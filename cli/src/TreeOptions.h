// SPDX-License-Identifier: MIT
#pragma once

// The --mode option of the tree subcommands (tree, sensitivity on a tree, batch --tree).

#include "CliSupport.h"

#include "kelm/analysis/IncompleteMatrix.h"

#include "kelm/insight/SensitivityReport.h"
#include "kelm/insight/TreeSynthesis.h"
#include "kelm/model/NumberStyle.h"

#include <optional>
#include <vector>

namespace kelm::cli
{

/// --mode: one mode's name or "all" (every mode); distributive when absent. Returns the
/// usage problem, nullopt when the value is fine.
std::optional<QString> ParseTreeModes(const Arguments& parsed, std::vector<TSynthesisMode>& modes);

/// Whether path stands for a folder with a sub-folder among its entries; false where that
/// cannot be told (the hierarchy's own loading then gives the error).
bool IsTreeFolder(const QString& path);

/// kelm-cli sensitivity on a tree: --node=NAME/NAME... (the goal when absent) and
/// --mode=distributive|ideal, with the options the flat form takes.
int RunTreeSensitivity(const Arguments& parsed, const QString& format, const TNumberStyle& style,
                       const TSensitivityOptions& options, TSensitivityView view,
                       TMissingMethod missing);

} // namespace kelm::cli
