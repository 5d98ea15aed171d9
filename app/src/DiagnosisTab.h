// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "AnalysisResults.h"
#include "kelm/insight/InsightText.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace kelm
{

class TCopyableTableView;
class TJudgementModel;

/// The judgement diagnosis: which judgement is at fault, what value would fix it and what
/// the revision does to CR and the rankings; for a hierarchy, one matrix at a time.
class TDiagnosisTab : public QWidget
{
    Q_OBJECT
public:
    explicit TDiagnosisTab(const TNumberStyle& style, QWidget* parent = nullptr);

    void Set(const TAnalysisResults& results);
    /// Shows the diagnosis of the selector's entry index.
    void ShowMatrix(int index);

private:
    QString Summary(const TDiagnosis& diagnosis, const TMatrixAnalysis& analysis,
                    const QStringList& names, ItemKind kind) const;

    TNumberStyle style_;
    const TAnalysisResults* results_ = nullptr;
    QComboBox* matrices_ = nullptr;
    QLabel* summary_ = nullptr;
    TCopyableTableView* table_ = nullptr;
    TJudgementModel* model_ = nullptr;
};

} // namespace kelm
