// SPDX-License-Identifier: MIT
#include "SensitivityPlot.h"

namespace kelm
{

// Converts one criterion's analysis into the plain double points and ranges that the chart draws.
// Curve points are selected once, then every object's curve is read through that same selection.
// Crossings get their height from OverallAt, and a stability range is set only if the analysis has
// one.
TSensitivityPlot SensitivityPlotOf(const TCriterionSensitivity& criterion, const QString& title,
                                   int objects, const std::function<QString(int)>& curveName,
                                   bool straight)
{
    TSensitivityPlot plot;
    plot.Title = title;
    plot.Weight = double(criterion.Weight);
    std::vector<const TCurvePoint*> through;
    if (straight && !criterion.Curve.empty())
        through = {&criterion.Curve.front(), &criterion.Curve.back()};
    else if (!straight)
        for (const TCurvePoint& point : criterion.Curve)
            through.push_back(&point);
    // Objects are numbered from 1 and Overall from 0, hence i + 1 for the name alone. With no
    // curve points each object still gets a named, empty curve.
    for (int i = 0; i < objects; ++i) {
        std::vector<QPointF> points;
        for (const TCurvePoint* point : through)
            points.emplace_back(double(point->X), double(point->Overall[size_t(i)]));
        plot.Curves.emplace_back(curveName(i + 1), std::move(points));
    }
    for (const TCrossing& crossing : criterion.Crossings) {
        const std::vector<long double> at = OverallAt(criterion, crossing.X);
        plot.Crossings.emplace_back(double(crossing.X), double(at[size_t(crossing.I - 1)]));
    }
    if (criterion.TopStays)
        plot.TopStays.emplace(double(criterion.TopStays->Lo), double(criterion.TopStays->Hi));
    if (criterion.RankingStays)
        plot.RankingStays.emplace(double(criterion.RankingStays->Lo),
                                  double(criterion.RankingStays->Hi));
    return plot;
}

} // namespace kelm
