// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "AnalysisResults.h"
#include "ChartPicture.h"
#include "kelm/insight/InsightText.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace kelm
{

class TConsistencyModel;
class TCopyableTableView;
class TGroupedBarChart;
class TMethodPrioritiesModel;

/// The priorities of the three methods side by side, as a table and as bars, and the
/// consistency measures with their limits; for a hierarchy, its overall result or one matrix.
class TMethodsTab : public QWidget
{
    Q_OBJECT
public:
    TMethodsTab(const TNumberStyle& style, const TPictureSaver& saver, QWidget* parent = nullptr);

    void Set(const TAnalysisResults& results);
    /// Shows the selector's entry index: a hierarchy's overall result, or a matrix.
    void ShowMatrix(int index);

private:
    /// Shows one matrix's methods and measures.
    void ShowComparison(const TMethodsComparison& methods, const TConsistency* consistency,
                        const QStringList& names, const QString& title,
                        ItemKind kind = ItemKind::Object);

    TNumberStyle style_;
    const TAnalysisResults* results_ = nullptr;
    QComboBox* matrices_ = nullptr;
    QLabel* summary_ = nullptr;
    /// One line where the verdicts on the matrix disagree.
    QLabel* verdictsNote_ = nullptr;
    TCopyableTableView* priorities_ = nullptr;
    TCopyableTableView* consistency_ = nullptr;
    TGroupedBarChart* chart_ = nullptr;
    TMethodPrioritiesModel* priorityModel_ = nullptr;
    TConsistencyModel* consistencyModel_ = nullptr;
};

} // namespace kelm
