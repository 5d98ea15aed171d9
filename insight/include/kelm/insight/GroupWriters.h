// SPDX-License-Identifier: MIT
#pragma once

// The group decision as a Russian text report, one JSON object and CSV rows.

#include "kelm/insight/Group.h"
#include "kelm/model/NumberStyle.h"

#include <QStringList>

#include <string>

namespace kelm
{

/// The panel, the group's result per scheme, the consensus with its words and the member
/// table (the excluded and the furthest member marked). An approximate CR (of a completed
/// matrix) is printed with "≈".
QStringList GroupText(const TGroupResult& group, const TNumberStyle& style);

/// {"kelm": 1, "command": "group", "members", "weights", "aggregate", "missing", "max_cr",
/// "goal", "names" (matrices) or "objects" (trees), "individual", "nodes", "schemes",
/// "consensus", "furthest"}, with "\n".
std::string GroupJson(const TGroupResult& group);

/// A header, one row per member, node and item, then the group's rows per scheme.
std::string GroupCsv(const TGroupResult& group);

} // namespace kelm
