// SPDX-License-Identifier: MIT
#include "SensitivityTab.h"
#include "CopyableTableView.h"
#include "SensitivityChart.h"
#include "TabParts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelm
{

TSensitivityTab::TSensitivityTab(QChar separator, const TPictureSaver& saver, QWidget* parent)
    : QWidget(parent), separator_(separator)
{
    setObjectName(QStringLiteral("SensitivityTab"));
    auto* layout = new QVBoxLayout(this);
    criteria_ = AddSelector(*layout, QStringLiteral("Критерий:"), "CriterionSelector");
    summary_ = AddSummary(*layout, "SensitivitySummary");

    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QSplitter(Qt::Horizontal, splitter);
    auto* chartBox = new QWidget(top);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chart_ = new TSensitivityChart(chartBox);
    chartLayout->addWidget(chart_, 1);
    chartLayout->addWidget(
        SavePictureButton(*chart_, saver, [this] { return chart_->chart()->title(); }), 0,
        Qt::AlignRight);
    crossings_ = new TCopyableTableView(top);
    crossings_->setObjectName(QStringLiteral("CrossingTable"));
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 1);

    auto* tables = new QTabWidget(splitter);
    tables->setObjectName(QStringLiteral("SensitivityTables"));
    reversals_ = new TCopyableTableView(tables);
    reversals_->setObjectName(QStringLiteral("ReversalTable"));
    critical_ = new TCopyableTableView(tables);
    critical_->setObjectName(QStringLiteral("CriticalTable"));
    tables->addTab(reversals_, QStringLiteral("Обращения рангов"));
    tables->addTab(critical_, QStringLiteral("Критические критерии"));
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    connect(criteria_, &QComboBox::currentIndexChanged, this, &TSensitivityTab::ShowCriterion);
}

void TSensitivityTab::Set(const TAnalysisResults& results)
{
    results_ = &results;
    const QSignalBlocker block(criteria_);
    criteria_->clear();
    if (results.Hierarchy)
        for (int k = 0; k < int(results.Hierarchy->Criteria.size()); ++k)
            criteria_->addItem(QString::number(k + 1) + QStringLiteral(". ") +
                               results.Hierarchy->Criteria[k]);
    ShowCriterion(criteria_->currentIndex());
}

void TSensitivityTab::ShowCriterion(int index)
{
    (void)index;
    summary_->clear();
}

} // namespace kelm
