// SPDX-License-Identifier: MIT
#pragma once

// Pieces of the results' JSON that other outputs repeat exactly.

#include "kelm/insight/Json.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/model/MatrixModel.h"

#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

namespace kelm
{

/// The ranking lines as objects: rank, item, label, name and priority.
void WriteRanking(JsonWriter& json, const std::vector<int>& ranking,
                  const std::vector<long double>& priorities, const QStringList& names);

/// lambda_max, priorities, ci and cr of one analysis, null where it did not converge.
void WriteFigures(JsonWriter& json, const TMatrixAnalysis& analysis);

/// The path under key and, where it is not UTF-8, its bytes under key + "_bytes".
void WritePath(JsonWriter& json, std::string_view key, const QString& path);

/// The crossings as an array of objects: x, i, j and ahead_above.
void WriteCrossings(JsonWriter& json, const std::vector<TCrossing>& crossings);

/// Opens the object of a result over a problem's criteria and objects: kelm, command,
/// folder, the goal where given, criteria and objects.
void BeginCriteriaResult(JsonWriter& json, std::string_view command, const QString& folder,
                         const std::optional<QString>& goal, const QStringList& criteria,
                         const QStringList& objects);

} // namespace kelm
