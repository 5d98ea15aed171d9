// SPDX-License-Identifier: MIT
#pragma once

#include "AnalysisResults.h"
#include "ChartPicture.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace kelm
{

class TCopyableTableView;
class TGroupedBarChart;

/// The priorities of the three methods side by side, as a table and as bars, and the
/// consistency measures with their limits; for a hierarchy, its overall result or one matrix.
class TMethodsTab : public QWidget
{
    Q_OBJECT
public:
    TMethodsTab(QChar separator, const TPictureSaver& saver, QWidget* parent = nullptr);

    void Set(const TAnalysisResults& results);

private:
    void ShowMatrix(int index);

    QChar separator_;
    const TAnalysisResults* results_ = nullptr;
    QComboBox* matrices_ = nullptr;
    QLabel* summary_ = nullptr;
    TCopyableTableView* priorities_ = nullptr;
    TCopyableTableView* consistency_ = nullptr;
    TGroupedBarChart* chart_ = nullptr;
};

} // namespace kelm
