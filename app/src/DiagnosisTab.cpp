// SPDX-License-Identifier: MIT
#include "DiagnosisTab.h"
#include "CopyableTableView.h"
#include "TabParts.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kelm
{

TDiagnosisTab::TDiagnosisTab(QChar separator, QWidget* parent)
    : QWidget(parent), separator_(separator)
{
    setObjectName(QStringLiteral("DiagnosisTab"));
    auto* layout = new QVBoxLayout(this);
    matrices_ = AddSelector(*layout, QStringLiteral("Матрица:"), "MatrixSelector");
    summary_ = AddSummary(*layout, "DiagnosisSummary");
    table_ = new TCopyableTableView(this);
    table_->setObjectName(QStringLiteral("JudgementTable"));
    layout->addWidget(table_, 1);
    connect(matrices_, &QComboBox::currentIndexChanged, this, &TDiagnosisTab::ShowMatrix);
}

void TDiagnosisTab::Set(const TAnalysisResults& results)
{
    results_ = &results;
    FillMatrixSelector(*matrices_, results, false);
    ShowMatrix(matrices_->currentIndex());
}

void TDiagnosisTab::ShowMatrix(int index)
{
    (void)index;
    summary_->clear();
}

} // namespace kelm
