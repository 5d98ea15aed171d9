// SPDX-License-Identifier: MIT
#pragma once

// The --mode option of the tree subcommands (tree, sensitivity on a tree, batch --tree).

#include "CliSupport.h"

#include "kelm/insight/TreeSynthesis.h"

#include <optional>
#include <vector>

namespace kelm::cli
{

/// --mode: one mode's name or "all" (every mode); distributive when absent. Returns the
/// usage problem, nullopt when the value is fine.
std::optional<QString> ParseTreeModes(const Arguments& parsed, std::vector<TSynthesisMode>& modes);

} // namespace kelm::cli
