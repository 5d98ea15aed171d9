// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

#include <functional>

class QChart;
class QValueAxis;

namespace kelm
{

/// The ticks of a value axis from 0: a round step (1, 2, 2.5 or 5 times a power of ten),
/// the axis' top (a whole number of steps) and the decimals its labels need.
struct TAxisTicks {
    double Step = 1;
    double Top = 1;
    int Decimals = 0;
};

/// The finest round step at which the labels of an axis from 0 up to at least highest fit
/// into pixels along it: extent gives the room one label needs (its length along the axis
/// and the gap to the next) for a number of decimals. The top is highest itself when it is a
/// whole number of steps (the weight axis ends at 1), else the next step above it.
TAxisTicks ChooseTicks(double highest, double pixels, const std::function<double(int)>& extent);

/// The locale a chart writes its numbers in: the C locale's, with separator for the
/// decimal point and no digit grouping.
QLocale ChartLocale(QChar separator);

/// Numbers on the chart's axes with separator; small margins, so that the plot gets the
/// chart's room.
void SetChartNumbers(QChart& chart, QChar separator);

/// Keeps axis' ticks as fine as its length on the chart allows, its labels whole: from 0 to
/// highest() (see ChooseTicks), chosen again whenever the plot area changes. horizontal says
/// along which side of the plot the axis runs. Returns what chooses them again now, for
/// when highest() has changed.
std::function<void()> FitTicks(QChart& chart, QValueAxis& axis, bool horizontal,
                               std::function<double()> highest);

/// value with the chart's separator and decimals.
QString ChartNumber(const QChart& chart, double value, int decimals);

} // namespace kelm
