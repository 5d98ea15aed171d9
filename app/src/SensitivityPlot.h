// SPDX-License-Identifier: MIT
#pragma once

#include "SensitivityChart.h"

#include "kelm/insight/Sensitivity.h"

#include <QString>

#include <functional>

namespace kelm
{

/// What the one-way chart shows of one criterion's sensitivity: a curve for each of the
/// objects (from 1, named by curveName) through the criterion's curve points, or through its
/// first and last alone where straight (the curves are lines then, and a hierarchy of many
/// objects draws at a fraction of the cost); the crossings at the priority there; the
/// current weight; the ranges in which the top object and the ranking stay.
TSensitivityPlot SensitivityPlotOf(const TCriterionSensitivity& criterion, const QString& title,
                                   int objects, const std::function<QString(int)>& curveName,
                                   bool straight);

} // namespace kelm
