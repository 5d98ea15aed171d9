// SPDX-License-Identifier: MIT
#pragma once

#include <QChartView>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAreaSeries;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace kelm
{

/// What the one-way sensitivity chart of one criterion shows.
struct TSensitivityPlot {
    QString Title;
    /// The criterion's current weight: the vertical marker.
    double Weight = 0;
    /// One curve per object: its name in the legend ("O.1 Лада Веста") and its points (x =
    /// the weight).
    std::vector<std::pair<QString, std::vector<QPointF>>> Curves;
    /// Where two objects swap places.
    std::vector<QPointF> Crossings;
    /// The ranges of the weight in which the top object, and the whole ranking, stay.
    std::optional<std::pair<double, double>> TopStays;
    std::optional<std::pair<double, double>> RankingStays;
};

/// The overall priorities of the objects as one criterion's weight runs from 0 to 1: a line
/// per object (series named "Curve"), the marker at the current weight ("Marker"), the
/// crossings ("Crossings") and the stability intervals shaded ("TopStays", "RankingStays").
/// The axes' numbers have the separator given, their ticks as many as the chart's size lets
/// stand whole; hovering a curve shows its object's name with the figures there.
class TSensitivityChart : public QChartView
{
    Q_OBJECT
public:
    explicit TSensitivityChart(QChar separator, QWidget* parent = nullptr);

    /// At most MaxCrossingMarks crossings are marked on the chart; more are left to the
    /// crossing table.
    static constexpr size_t MaxCrossingMarks = 200;
    /// The least height of the plot area: the chart asks for it with room for its title and
    /// its weight axis.
    static constexpr int MinimumPlotHeight = 250;
    void SetPlot(const TSensitivityPlot& plot);
    /// Makes the series for curves of these names, unless they are made: SetPlot then only
    /// moves their points. Costly for many objects, so the window gives it a turn of its own.
    void Prepare(const QStringList& names);

    /// What hovering the curve of index shows at the weight: its name, the weight and the
    /// object's overall priority there.
    QString CurveTip(int index, double weight) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Lists the intervals, the marker and the crossings in the legend while its height
    /// leaves room for them beside every object and its width for their names; else the
    /// objects alone (the legend scrolls when even they do not fit).
    void FitLegend();
    /// Makes the series for the objects named.
    void Build(const QStringList& names);
    QAreaSeries* AddInterval(const char* name, const QString& label, const QColor& colour);
    /// Shows text as the tooltip while state (the series is hovered), hides it after.
    void Tip(bool state, const QString& text);

    QValueAxis* weights_ = nullptr;
    QValueAxis* priorities_ = nullptr;
    QStringList names_;
    std::vector<QLineSeries*> curves_;
    QAreaSeries* rankingStays_ = nullptr;
    QAreaSeries* topStays_ = nullptr;
    QLineSeries* marker_ = nullptr;
    QScatterSeries* crossings_ = nullptr;
    /// The highest priority drawn, which the priority axis reaches.
    double highest_ = 1;
    std::function<void()> fitPriorities_;
};

} // namespace kelm
