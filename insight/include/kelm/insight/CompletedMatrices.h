// SPDX-License-Identifier: MIT
#pragma once

// The matrices of a tree (or flat hierarchy) whose missing judgements were completed, as
// the reports show them beside their figures: the cells completed and their values, the CR
// (that of the completion, so approximate) and the GCI.

#include "kelm/insight/Json.h"
#include "kelm/model/MatrixModel.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/model/Tree.h"

#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace kelm
{

/// The missing pairs (Row < Column, 0-based) of a matrix in row-major order; none for a
/// complete one.
std::vector<std::pair<int, int>> MissingPairs(const TMatrixModel& matrix);

/// Whether some matrix of the tree had missing judgements.
bool HasCompletedMatrix(const TDecisionTree& tree);

/// "≈" for a matrix whose CR is that of its completion, "" otherwise.
QString ApproximateMark(const TMatrixModel& matrix);

/// The report's section on the completed matrices: "[Пропущенные суждения]" and a line for
/// each (the node's path, the cells and their completed values, "ОС ≈ …", "GCI …"); no line
/// at all when no matrix had missing judgements.
QStringList CompletedMatricesText(const TDecisionTree& tree, const TNumberStyle& style);

/// The members of a matrix's JSON object that tell its completion: "cr_approximate": true,
/// "gci" and "missing": {"method", "cells" (from 1), "values"}; nothing for a complete one.
void WriteCompletionMembers(JsonWriter& json, const TMatrixModel& matrix);

/// The object with a member "missing": {"method", "matrices": [{"path", "file", "cr",
/// "cr_approximate", "gci", "cells", "values"}]} spliced in before its closing brace; the
/// object as given when no matrix had missing judgements.
std::string WithCompletedMatrices(const std::string& object, const TDecisionTree& tree);

} // namespace kelm
