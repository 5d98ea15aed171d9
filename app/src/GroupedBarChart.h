// SPDX-License-Identifier: MIT
#pragma once

#include <QChartView>
#include <QStringList>

#include <utility>
#include <vector>

class QBarCategoryAxis;
class QValueAxis;

namespace kelm
{

/// Bars of several value sets side by side for each category: the priorities of the items
/// under each method.
class TGroupedBarChart : public QChartView
{
    Q_OBJECT
public:
    /// One set of bars: its name in the legend and one value per category.
    using TBarSet = std::pair<QString, std::vector<long double>>;

    explicit TGroupedBarChart(QWidget* parent = nullptr);

    void SetData(const QString& title, const QStringList& categories,
                 const std::vector<TBarSet>& sets);

private:
    QBarCategoryAxis* categories_ = nullptr;
    QValueAxis* values_ = nullptr;
};

} // namespace kelm
