// SPDX-License-Identifier: MIT
#pragma once

#include <QChartView>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QBarCategoryAxis;
class QBarSet;
class QValueAxis;

namespace kelm
{

/// Bars of several value sets side by side for each category: the priorities of the items
/// under each method. The value axis has the separator given and as many ticks as its
/// height lets stand whole; hovering a bar shows its set, its category's name and its value.
class TGroupedBarChart : public QChartView
{
    Q_OBJECT
public:
    /// One set of bars: its name in the legend and one value per category.
    using TBarSet = std::pair<QString, std::vector<long double>>;

    explicit TGroupedBarChart(QChar separator, QWidget* parent = nullptr);

    /// categories label the axis ("O.1"); names, where given, name them in the tooltips
    /// ("O.1 Лада Веста").
    void SetData(const QString& title, const QStringList& categories,
                 const std::vector<TBarSet>& sets, const QStringList& names = {});

    /// What hovering the bar of set at category shows.
    QString BarTip(const QBarSet& set, int category) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The legend goes under the plot while its entries fit the chart's width in a row, else
    /// beside it, one entry a line, where that makes room for every name.
    void PlaceLegend();

    QBarCategoryAxis* categories_ = nullptr;
    QValueAxis* values_ = nullptr;
    QStringList names_;
    /// The highest bar, which the value axis reaches.
    double highest_ = 1;
    std::function<void()> fitValues_;
};

} // namespace kelm
