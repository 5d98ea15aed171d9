// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "AnalysisResults.h"
#include "ChartPicture.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace kelm
{

class TCopyableTableView;
class TCriticalModel;
class TCriticalityModel;
class TCrossingModel;
class TReversalModel;
class TSensitivityChart;

/// How far each criterion's weight may move before the ranking changes: the one-way curves
/// of a chosen criterion with their crossings and stability intervals, the rank reversals
/// and the critical criteria.
class TSensitivityTab : public QWidget
{
    Q_OBJECT
public:
    TSensitivityTab(const TNumberStyle& style, const TPictureSaver& saver,
                    QWidget* parent = nullptr);

    /// Shows results but the chart and the tables of a criterion, which ShowCriterion
    /// shows: the window runs the two in turns of its own.
    void SetTables(const TAnalysisResults& results);
    /// Makes the chart's series for the objects of the results set.
    void PrepareChart();
    /// Shows criterion k (from 0) on the chart and in the crossing table.
    void ShowCriterion(int index);

private:
    /// The legend's name of the object's curve (from 1).
    QString CurveName(int object) const;
    QString Summary(const TCriterionSensitivity& criterion) const;

    TNumberStyle style_;
    const TAnalysisResults* results_ = nullptr;
    QComboBox* criteria_ = nullptr;
    QLabel* summary_ = nullptr;
    TSensitivityChart* chart_ = nullptr;
    TCopyableTableView* crossings_ = nullptr;
    TCopyableTableView* reversals_ = nullptr;
    TCopyableTableView* critical_ = nullptr;
    TCopyableTableView* degrees_ = nullptr;
    TCrossingModel* crossingModel_ = nullptr;
    TReversalModel* reversalModel_ = nullptr;
    TCriticalModel* criticalModel_ = nullptr;
    TCriticalityModel* degreeModel_ = nullptr;
};

} // namespace kelm
