// SPDX-License-Identifier: MIT
#include "ChartAxes.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace kelm
{

namespace
{

/// The decimals that write step exactly (0.25: 2, 0.5: 1, 5: 0).
int DecimalsOf(double step)
{
    for (int decimals = 0; decimals < 9; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return decimals;
    }
    return 9;
}

/// Chooses its axis' ticks for the plot area of its chart; a child of the axis.
class TTickFitter : public QObject
{
public:
    TTickFitter(QChart& chart, QValueAxis& axis, bool horizontal, std::function<double()> highest)
        : QObject(&axis), chart_(chart), axis_(axis), horizontal_(horizontal),
          highest_(std::move(highest))
    {
    }

    void Fit()
    {
        const QRectF plot = chart_.plotArea();
        double pixels = horizontal_ ? plot.width() : plot.height();
        // Before the first layout the chart has no plot area: a modest guess.
        if (pixels < 1)
            pixels = horizontal_ ? 400 : 250;
        const double highest = std::max(highest_(), 1e-12);
        const QFontMetricsF metrics(axis_.labelsFont());
        const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
        const auto extent = [&](int decimals) {
            if (!horizontal_)
                return 2 * metrics.height();
            // The widest label is about as wide as the top's; two digits part it from the next.
            return metrics.horizontalAdvance(ChartNumber(chart_, highest, decimals)) + 2 * digit;
        };
        const TAxisTicks ticks = ChooseTicks(highest, pixels, extent);
        const int count = int(std::lround(ticks.Top / ticks.Step)) + 1;
        const QString format = QStringLiteral("%.%1f").arg(ticks.Decimals);
        // Only what changed is set: each setting lays the chart out again.
        if (axis_.min() != 0 || axis_.max() != ticks.Top)
            axis_.setRange(0, ticks.Top);
        if (axis_.tickType() != QValueAxis::TicksFixed)
            axis_.setTickType(QValueAxis::TicksFixed);
        if (axis_.tickCount() != count)
            axis_.setTickCount(count);
        if (axis_.labelFormat() != format)
            axis_.setLabelFormat(format);
    }

private:
    QChart& chart_;
    QValueAxis& axis_;
    bool horizontal_;
    std::function<double()> highest_;
};

} // namespace

TAxisTicks ChooseTicks(double highest, double pixels, const std::function<double(int)>& extent)
{
    // The candidates from fine to coarse, down to a single step over the whole range.
    const double power = std::pow(10.0, std::floor(std::log10(highest)) - 2);
    TAxisTicks chosen;
    for (double scale = power; scale <= power * 1000; scale *= 10) {
        for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            TAxisTicks ticks;
            ticks.Step = mantissa * scale;
            const double steps = std::ceil(highest / ticks.Step - 1e-9);
            ticks.Top = steps * ticks.Step;
            ticks.Decimals = DecimalsOf(ticks.Step);
            chosen = ticks;
            if (pixels / steps >= extent(ticks.Decimals))
                return ticks;
            if (steps <= 1)
                return ticks;
        }
    }
    return chosen;
}

QLocale ChartLocale(QChar separator)
{
    QLocale locale =
        separator == QLatin1Char(',') ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

void SetChartNumbers(QChart& chart, QChar separator)
{
    chart.setLocalizeNumbers(true);
    chart.setLocale(ChartLocale(separator));
    chart.layout()->setContentsMargins(0, 0, 0, 0);
    chart.setMargins(QMargins(6, 6, 6, 6));
    chart.setBackgroundRoundness(0);
}

std::function<void()> FitTicks(QChart& chart, QValueAxis& axis, bool horizontal,
                               std::function<double()> highest)
{
    auto* fitter = new TTickFitter(chart, axis, horizontal, std::move(highest));
    QObject::connect(&chart, &QChart::plotAreaChanged, fitter, [fitter] { fitter->Fit(); });
    fitter->Fit();
    return [fitter] { fitter->Fit(); };
}

QString ChartNumber(const QChart& chart, double value, int decimals)
{
    return chart.locale().toString(value, 'f', decimals);
}

} // namespace kelm
