// SPDX-License-Identifier: MIT
#include "MethodsTab.h"
#include "CopyableTableView.h"
#include "GroupedBarChart.h"
#include "TabParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelm
{

TMethodsTab::TMethodsTab(QChar separator, const TPictureSaver& saver, QWidget* parent)
    : QWidget(parent), separator_(separator)
{
    setObjectName(QStringLiteral("MethodsTab"));
    auto* layout = new QVBoxLayout(this);
    matrices_ = AddSelector(*layout, QStringLiteral("Матрица:"), "MatrixSelector");
    summary_ = AddSummary(*layout, "MethodsSummary");

    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QSplitter(Qt::Horizontal, splitter);
    priorities_ = new TCopyableTableView(top);
    priorities_->setObjectName(QStringLiteral("PrioritiesTable"));
    auto* chartBox = new QWidget(top);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chart_ = new TGroupedBarChart(chartBox);
    chartLayout->addWidget(chart_, 1);
    chartLayout->addWidget(
        SavePictureButton(*chart_, saver, [this] { return chart_->chart()->title(); }), 0,
        Qt::AlignRight);
    consistency_ = new TCopyableTableView(splitter);
    consistency_->setObjectName(QStringLiteral("ConsistencyTable"));
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    connect(matrices_, &QComboBox::currentIndexChanged, this, &TMethodsTab::ShowMatrix);
}

void TMethodsTab::Set(const TAnalysisResults& results)
{
    results_ = &results;
    FillMatrixSelector(*matrices_, results, true);
    ShowMatrix(matrices_->currentIndex());
}

void TMethodsTab::ShowMatrix(int index)
{
    (void)index;
    summary_->clear();
}

} // namespace kelm
