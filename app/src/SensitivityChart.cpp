// SPDX-License-Identifier: MIT
#include "SensitivityChart.h"

#include <QAreaSeries>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace kelm
{

// The view is given its chart at construction: a chart set later replaces the view's own,
// which the view then no longer owns.
TSensitivityChart::TSensitivityChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("SensitivityChart"));
    setRenderHint(QPainter::Antialiasing);
    QChart* chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignRight);
    weights_ = new QValueAxis(chart);
    weights_->setRange(0.0, 1.0);
    weights_->setTickCount(11);
    weights_->setLabelFormat(QStringLiteral("%.1f"));
    weights_->setTitleText(QStringLiteral("Вес критерия"));
    priorities_ = new QValueAxis(chart);
    priorities_->setLabelFormat(QStringLiteral("%.2f"));
    priorities_->setTitleText(QStringLiteral("Итоговый приоритет"));
    chart->addAxis(weights_, Qt::AlignBottom);
    chart->addAxis(priorities_, Qt::AlignLeft);
}

void TSensitivityChart::AddInterval(const char* name, const QString& label,
                                    const std::pair<double, double>& range, double top,
                                    const QColor& colour)
{
    auto* upper = new QLineSeries;
    upper->append(range.first, top);
    upper->append(range.second, top);
    auto* area = new QAreaSeries(upper);
    upper->setParent(area);
    area->setObjectName(QLatin1String(name));
    area->setName(label);
    area->setColor(colour);
    area->setBorderColor(Qt::transparent);
    chart()->addSeries(area);
    area->attachAxis(weights_);
    area->attachAxis(priorities_);
}

void TSensitivityChart::SetPlot(const TSensitivityPlot& plot)
{
    QChart* chart = this->chart();
    chart->removeAllSeries();
    chart->setTitle(plot.Title);

    double highest = 0;
    for (const auto& curve : plot.Curves)
        for (const QPointF& point : curve.second)
            highest = std::max(highest, point.y());
    priorities_->setRange(0.0, highest > 0 ? std::ceil(highest * 11.0) / 10.0 : 1.0);
    priorities_->applyNiceNumbers();
    // The marker and the shaded intervals span the whole height drawn.
    const double top = priorities_->max();

    // The intervals are drawn first, under the curves.
    if (plot.RankingStays)
        AddInterval("RankingStays", QStringLiteral("Ранжирование сохраняется"), *plot.RankingStays,
                    top, QColor(120, 200, 120, 70));
    if (plot.TopStays)
        AddInterval("TopStays", QStringLiteral("Первое место сохраняется"), *plot.TopStays, top,
                    QColor(90, 150, 230, 50));

    for (const auto& [name, points] : plot.Curves) {
        auto* line = new QLineSeries;
        line->setObjectName(QStringLiteral("Curve"));
        line->setName(name);
        line->append(QList<QPointF>(points.begin(), points.end()));
        chart->addSeries(line);
        line->attachAxis(weights_);
        line->attachAxis(priorities_);
    }

    auto* marker = new QLineSeries;
    marker->setObjectName(QStringLiteral("Marker"));
    marker->setName(QStringLiteral("Текущий вес"));
    marker->append(plot.Weight, 0.0);
    marker->append(plot.Weight, top);
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    marker->setPen(pen);
    chart->addSeries(marker);
    marker->attachAxis(weights_);
    marker->attachAxis(priorities_);

    if (!plot.Crossings.empty()) {
        auto* crossings = new QScatterSeries;
        crossings->setObjectName(QStringLiteral("Crossings"));
        crossings->setName(QStringLiteral("Пересечения"));
        crossings->setMarkerSize(9);
        crossings->setColor(Qt::red);
        crossings->append(QList<QPointF>(plot.Crossings.begin(), plot.Crossings.end()));
        chart->addSeries(crossings);
        crossings->attachAxis(weights_);
        crossings->attachAxis(priorities_);
    }
}

} // namespace kelm
