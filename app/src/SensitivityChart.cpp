// SPDX-License-Identifier: MIT
#include "SensitivityChart.h"
#include "ChartAxes.h"

#include <QAreaSeries>
#include <QChart>
#include <QCursor>
#include <QFontMetrics>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelm
{

// The view is given its chart at construction: a chart set later replaces the view's own,
// which the view then no longer owns.
TSensitivityChart::TSensitivityChart(QChar separator, QWidget* parent)
    : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("SensitivityChart"));
    setRenderHint(QPainter::Antialiasing);
    QChart* chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    SetChartNumbers(*chart, separator);
    chart->legend()->setAlignment(Qt::AlignRight);
    // A curve's entry shows its line, dashes and all.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    // A name cut short in a narrow chart is shown whole as the marker's tooltip.
    chart->legend()->setShowToolTips(true);
    weights_ = new QValueAxis(chart);
    weights_->setTitleText(QStringLiteral("Вес критерия"));
    priorities_ = new QValueAxis(chart);
    priorities_->setTitleText(QStringLiteral("Итоговый приоритет"));
    chart->addAxis(weights_, Qt::AlignBottom);
    chart->addAxis(priorities_, Qt::AlignLeft);
    const auto line = [](const QFont& font) { return QFontMetrics(font).height(); };
    setMinimumHeight(MinimumPlotHeight + line(chart->titleFont()) + line(weights_->labelsFont()) +
                     line(weights_->titleFont()) + 40);
    FitTicks(*chart, *weights_, true, [] { return 1.0; });
    fitPriorities_ = FitTicks(*chart, *priorities_, false, [this] { return highest_; });
}

void TSensitivityChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    FitLegend();
}

void TSensitivityChart::FitLegend()
{
    if (curves_.empty())
        return;
    QLegend* legend = chart()->legend();
    const QFontMetrics metrics(legend->font());
    // An entry is a line of the legend's font with a little space around it, its marker
    // before its label.
    const int entry = metrics.height() + 6;
    const int room = height() - QFontMetrics(chart()->titleFont()).height() - 24;
    const std::initializer_list<QAbstractSeries*> extras{rankingStays_, topStays_, marker_,
                                                         crossings_};
    int widest = 0;
    for (const QAbstractSeries* series : extras)
        widest = std::max(widest, metrics.horizontalAdvance(series->name()) + 2 * entry);
    // The chart gives a legend beside the plot at most 0.4 of its width.
    const bool all =
        int(curves_.size() + extras.size()) * entry <= room && widest <= width() * 0.4 - 8;
    for (QAbstractSeries* series : extras)
        for (QLegendMarker* marker : legend->markers(series))
            marker->setVisible(all && series->isVisible());
}

void TSensitivityChart::Tip(bool state, const QString& text)
{
    if (state)
        QToolTip::showText(QCursor::pos(), text, this);
    else
        QToolTip::hideText();
}

QString TSensitivityChart::CurveTip(int index, double weight) const
{
    if (index < 0 || size_t(index) >= curves_.size() || curves_[size_t(index)]->count() < 2)
        return QString();
    const QLineSeries& curve = *curves_[size_t(index)];
    // The curve is a line from its first point to its last.
    const QPointF from = curve.at(0);
    const QPointF to = curve.at(curve.count() - 1);
    const double x = std::clamp(weight, from.x(), to.x());
    const double y = to.x() > from.x()
                         ? from.y() + (to.y() - from.y()) * (x - from.x()) / (to.x() - from.x())
                         : from.y();
    return curve.name() + QStringLiteral("\nВес критерия ") + ChartNumber(*chart(), x, 2) +
           QStringLiteral(": итоговый приоритет ") + ChartNumber(*chart(), y, 4);
}

QAreaSeries* TSensitivityChart::AddInterval(const char* name, const QString& label,
                                            const QColor& colour)
{
    auto* area = new QAreaSeries(new QLineSeries);
    area->upperSeries()->setParent(area);
    area->setObjectName(QLatin1String(name));
    area->setName(label);
    area->setColor(colour);
    area->setBorderColor(Qt::transparent);
    chart()->addSeries(area);
    area->attachAxis(weights_);
    area->attachAxis(priorities_);
    // A shaded interval's entry is a square of its shade.
    for (QLegendMarker* marker : chart()->legend()->markers(area))
        marker->setShape(QLegend::MarkerShapeRectangle);
    return area;
}

void TSensitivityChart::Build(const QStringList& names)
{
    // The series are made once for a set of objects: switching the criterion only moves
    // their points, which spares the chart its legend and theme work.
    QChart* chart = this->chart();
    chart->removeAllSeries();
    curves_.clear();
    names_ = names;

    // The intervals are drawn first, under the curves.
    rankingStays_ = AddInterval("RankingStays", QStringLiteral("Ранжирование сохраняется"),
                                QColor(120, 200, 120, 70));
    topStays_ = AddInterval("TopStays", QStringLiteral("Первое место сохраняется"),
                            QColor(90, 150, 230, 50));
    for (const QString& name : names) {
        auto* line = new QLineSeries;
        line->setObjectName(QStringLiteral("Curve"));
        line->setName(name);
        chart->addSeries(line);
        line->attachAxis(weights_);
        line->attachAxis(priorities_);
        const int index = int(curves_.size());
        // The theme has five colours: the curves after the fifth repeat them, dashed, then
        // dotted, so that no two of fifteen look alike.
        QPen pen = line->pen();
        pen.setWidth(2);
        pen.setStyle(std::array{Qt::SolidLine, Qt::DashLine, Qt::DotLine}[size_t(index / 5 % 3)]);
        line->setPen(pen);
        connect(line, &QLineSeries::hovered, this, [this, index](const QPointF& at, bool state) {
            Tip(state, CurveTip(index, at.x()));
        });
        curves_.push_back(line);
    }

    chart->legend()->setVisible(names.size() <= 20);
    marker_ = new QLineSeries;
    marker_->setObjectName(QStringLiteral("Marker"));
    marker_->setName(QStringLiteral("Текущий вес"));
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    marker_->setPen(pen);
    chart->addSeries(marker_);
    marker_->attachAxis(weights_);
    marker_->attachAxis(priorities_);

    crossings_ = new QScatterSeries;
    crossings_->setObjectName(QStringLiteral("Crossings"));
    crossings_->setName(QStringLiteral("Пересечения"));
    crossings_->setMarkerSize(9);
    crossings_->setColor(Qt::red);
    chart->addSeries(crossings_);
    crossings_->attachAxis(weights_);
    crossings_->attachAxis(priorities_);
    FitLegend();
    connect(crossings_, &QScatterSeries::hovered, this, [this](const QPointF& at, bool state) {
        Tip(state,
            QStringLiteral("Пересечение при весе ") + ChartNumber(*this->chart(), at.x(), 4) +
                QStringLiteral(": итоговый приоритет ") + ChartNumber(*this->chart(), at.y(), 4));
    });
}

void TSensitivityChart::Prepare(const QStringList& names)
{
    if (names != names_ || curves_.empty())
        Build(names);
}

void TSensitivityChart::SetPlot(const TSensitivityPlot& plot)
{
    QStringList names;
    for (const auto& curve : plot.Curves)
        names << curve.first;
    Prepare(names);
    chart()->setTitle(plot.Title);

    double highest = 0;
    for (const auto& curve : plot.Curves)
        for (const QPointF& point : curve.second)
            highest = std::max(highest, point.y());
    // A little room above the highest curve.
    highest_ = highest > 0 ? highest * 1.05 : 1.0;
    fitPriorities_();
    // The marker and the shaded intervals span the whole height drawn.
    const double top = priorities_->max();

    const auto interval = [top](QAreaSeries* area,
                                const std::optional<std::pair<double, double>>& range) {
        if (range)
            area->upperSeries()->replace({QPointF(range->first, top), QPointF(range->second, top)});
        else
            area->upperSeries()->clear();
        area->setVisible(range.has_value());
    };
    interval(rankingStays_, plot.RankingStays);
    interval(topStays_, plot.TopStays);
    for (size_t i = 0; i < curves_.size(); ++i) {
        const std::vector<QPointF>& points = plot.Curves[i].second;
        curves_[i]->replace(QList<QPointF>(points.begin(), points.end()));
    }
    marker_->replace({QPointF(plot.Weight, 0.0), QPointF(plot.Weight, top)});
    // A scatter series makes an item per point: thousands of crossings (a hierarchy of many
    // objects) would hold the window for long and hide the curves under dots; the crossing
    // table lists them all.
    const bool marked = !plot.Crossings.empty() && plot.Crossings.size() <= MaxCrossingMarks;
    if (marked)
        crossings_->replace(QList<QPointF>(plot.Crossings.begin(), plot.Crossings.end()));
    else
        crossings_->clear();
    crossings_->setVisible(marked);
    FitLegend();
}

} // namespace kelm
