// SPDX-License-Identifier: MIT
#include "GroupedBarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace kelm
{

// The view is given its chart at construction: a chart set later replaces the view's own,
// which the view then no longer owns.
TGroupedBarChart::TGroupedBarChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("BarChart"));
    setRenderHint(QPainter::Antialiasing);
    QChart* chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The legend's row gets the chart's whole width, so that the methods' names fit; one
    // still cut short in a narrow chart is shown whole as the marker's tooltip.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setShowToolTips(true);
    categories_ = new QBarCategoryAxis(chart);
    values_ = new QValueAxis(chart);
    values_->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(categories_, Qt::AlignBottom);
    chart->addAxis(values_, Qt::AlignLeft);
}

void TGroupedBarChart::SetData(const QString& title, const QStringList& categories,
                               const std::vector<TBarSet>& sets)
{
    QChart* chart = this->chart();
    chart->removeAllSeries();
    chart->setTitle(title);
    categories_->clear();
    categories_->append(categories);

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
    chart->addSeries(series);
    series->attachAxis(categories_);
    series->attachAxis(values_);
    // A round upper end a little above the highest bar.
    const double top = highest > 0 ? std::ceil(double(highest) * 11.0) / 10.0 : 1.0;
    values_->setRange(0.0, top);
    values_->applyNiceNumbers();
}

} // namespace kelm
