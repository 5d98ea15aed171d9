// SPDX-License-Identifier: MIT
#include "GroupedBarChart.h"
#include "ChartAxes.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QFontMetrics>
#include <QLegend>
#include <QLegendMarker>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace kelm
{

// The view is given its chart at construction: a chart set later replaces the view's own,
// which the view then no longer owns.
TGroupedBarChart::TGroupedBarChart(QChar separator, QWidget* parent)
    : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("BarChart"));
    setRenderHint(QPainter::Antialiasing);
    // Room for a plot, its axes and a row of legend, however the window divides its space.
    setMinimumSize(320, 200);
    QChart* chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    SetChartNumbers(*chart, separator);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // A name still cut short in a narrow chart is shown whole as the marker's tooltip.
    chart->legend()->setShowToolTips(true);
    categories_ = new QBarCategoryAxis(chart);
    values_ = new QValueAxis(chart);
    chart->addAxis(categories_, Qt::AlignBottom);
    chart->addAxis(values_, Qt::AlignLeft);
    fitValues_ = FitTicks(*chart, *values_, false, [this] { return highest_; });
}

void TGroupedBarChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    PlaceLegend();
}

void TGroupedBarChart::PlaceLegend()
{
    QLegend* legend = chart()->legend();
    const QFontMetrics metrics(legend->font());
    // An entry: its marker, its label and the space around them.
    int row = 0;
    int widest = 0;
    for (const QLegendMarker* marker : legend->markers()) {
        const int entry = metrics.horizontalAdvance(marker->label()) + 2 * metrics.height() + 8;
        row += entry;
        widest = std::max(widest, entry);
    }
    // The chart gives a legend beside the plot at most 0.4 of its width.
    const bool beside = row > width() - 16 && widest <= width() * 0.4 - 16;
    const Qt::Alignment place = beside ? Qt::AlignRight : Qt::AlignBottom;
    if (legend->alignment() != place)
        legend->setAlignment(place);
}

QString TGroupedBarChart::BarTip(const QBarSet& set, int category) const
{
    if (category < 0 || category >= set.count())
        return QString();
    const QString name = names_.value(category, categories_->at(category));
    return set.label() + QLatin1Char('\n') + name + QStringLiteral(": ") +
           ChartNumber(*chart(), set.at(category), 4);
}

void TGroupedBarChart::SetData(const QString& title, const QStringList& categories,
                               const std::vector<TBarSet>& sets, const QStringList& names)
{
    QChart* chart = this->chart();
    chart->removeAllSeries();
    chart->setTitle(title);
    categories_->clear();
    categories_->append(categories);
    names_ = names;

    auto* series = new QBarSeries;
    series->setObjectName(QStringLiteral("Bars"));
    long double highest = 0;
    for (const TBarSet& set : sets) {
        auto* bars = new QBarSet(set.first);
        for (const long double value : set.second) {
            bars->append(double(value));
            highest = std::max(highest, value);
        }
        series->append(bars);
    }
    connect(series, &QBarSeries::hovered, this, [this](bool state, int index, QBarSet* set) {
        if (state && set)
            QToolTip::showText(QCursor::pos(), BarTip(*set, index), this);
        else
            QToolTip::hideText();
    });
    chart->addSeries(series);
    series->attachAxis(categories_);
    series->attachAxis(values_);
    // A round upper end a little above the highest bar.
    highest_ = highest > 0 ? double(highest) * 1.05 : 1.0;
    fitValues_();
    PlaceLegend();
}

} // namespace kelm
