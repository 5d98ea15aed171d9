// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

namespace kelm
{

/// Zero-based array of doubles.
using TReal1DArray = std::vector<double>;
/// Zero-based array of rows of doubles; element [i][j] is row i, column j.
using TReal2DArray = std::vector<std::vector<double>>;

} // namespace kelm
