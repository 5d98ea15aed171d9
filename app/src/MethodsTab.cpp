// SPDX-License-Identifier: MIT
#include "MethodsTab.h"
#include "CopyableTableView.h"
#include "DiagnosisModels.h"
#include "GroupedBarChart.h"
#include "MethodsModels.h"
#include "TabParts.h"

#include "kelm/insight/Verdicts.h"
#include "kelm/model/NumberFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelm
{

// Shows analysis results as a priorities table, a bar chart, a consistency table and summary
// lines, all driven by one selector. Set stores a pointer to the results and fills the selector;
// ShowMatrix then decides what the chosen entry stands for. A single matrix or a hierarchy's
// matrix goes through ShowComparison, while the overall result is put together in ShowMatrix
// itself. Both routes fill the priority model first and take the chart's labels from its row
// count, so table and chart cover the same items. The results must outlive their use here, since
// later selections read them again.
TMethodsTab::TMethodsTab(const TNumberStyle& style, const TPictureSaver& saver, QWidget* parent)
    : QWidget(parent), style_(style)
{
    setObjectName(QStringLiteral("MethodsTab"));
    auto* layout = new QVBoxLayout(this);
    matrices_ = AddSelector(*layout, QStringLiteral("Матрица:"), "MethodsMatrixSelector");
    summary_ = AddSummary(*layout, "MethodsSummary");

    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QSplitter(Qt::Horizontal, splitter);
    priorities_ =
        AddTable(*top, "PrioritiesTable", priorityModel_ = new TMethodPrioritiesModel(style, this));
    auto* chartBox = new QWidget(top);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chart_ = new TGroupedBarChart(style.Separator, chartBox);
    chartLayout->addWidget(chart_, 1);
    // The title is passed as a function because the chart gets its title later, from SetData, and
    // gets a new one with each selection.
    chartLayout->addWidget(
        SavePictureButton(
            *chart_, saver, [this] { return chart_->chart()->title(); }, QStringLiteral("методы")),
        0, Qt::AlignRight);
    // The chart gets the room its legend needs for the methods' names in a row.
    top->setSizes({440, 560});
    consistency_ = AddTable(*splitter, "ConsistencyTable",
                            consistencyModel_ = new TConsistencyModel(style, this));
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    verdictsNote_ = AddSummary(*layout, "VerdictsNote");
    // Connected last, when the models, labels and chart that ShowMatrix fills all exist.
    connect(matrices_, &QComboBox::currentIndexChanged, this, &TMethodsTab::ShowMatrix);
}

void TMethodsTab::Set(const TAnalysisResults& results)
{
    // Stored before the selector is filled, because a change of its index during filling already
    // calls ShowMatrix, which reads results_.
    results_ = &results;
    FillMatrixSelector(*matrices_, results, true);
    // Called explicitly as well, since the selector sends no signal when its index stays the same,
    // for example when new results replace others at entry 0.
    ShowMatrix(matrices_->currentIndex());
}

void TMethodsTab::ShowComparison(const TMethodsComparison& methods, const TConsistency* consistency,
                                 const QStringList& names, const QString& title, ItemKind kind)
{
    TMethodPrioritiesModel::TColumns columns;
    std::vector<TGroupedBarChart::TBarSet> bars;
    QStringList lines;
    for (const PriorityMethod method : PriorityMethods) {
        // Without convergence the columns stay empty and no bars are added, but the names still
        // give the table its rows: three names make three rows without priorities.
        if (!methods.Converged)
            continue;
        const TMethodResult& result = methods[method];
        // Indexed by the method's value, the same index the overall result uses, and not by the
        // position in the loop.
        columns[size_t(method)] = result.Priorities;
        bars.emplace_back(MethodTitle(method), result.Priorities);
        lines << MethodTitle(method) + QStringLiteral(": λ = ") +
                     style_.Fixed(result.Lambda, 0, 4) + QStringLiteral(", CI = ") +
                     style_.Fixed(result.ConsistencyIndex, 0, 4) +
                     QStringLiteral(", ранжирование ") + RankingText(result.Ranking, kind) +
                     (result.RankingDiffers ? QStringLiteral(" (отличается)") : QString());
    }
    if (!methods.Converged)
        lines << QStringLiteral("Разложение не сошлось: показателей нет.");
    priorityModel_->Set(columns, names, kind);
    if (consistency) {
        consistencyModel_->Set(*consistency, int(names.size()));
        // The note depends on the same order and measures as the table above it; when there is no
        // note the text is empty and the label is hidden below.
        verdictsNote_->setText(
            VerdictsNote(ConsistencyVerdicts(int(names.size()), *consistency), style_)
                .value_or(QString()));
    } else {
        consistencyModel_->Clear();
        verdictsNote_->clear();
    }
    verdictsNote_->setVisible(!verdictsNote_->text().isEmpty());
    QStringList labels;
    QStringList tips;
    // Counts the model's rows and not the names, because the model adds rows when a column is
    // longer than the name list. Items are numbered from 1.
    for (int i = 1; i <= priorityModel_->rowCount(); ++i) {
        labels << LabelOf(i, kind);
        tips << LabelAndName(i, names, kind);
    }
    chart_->SetData(title, labels, bars, tips);
    summary_->setText(lines.join(QLatin1Char('\n')));
}

void TMethodsTab::ShowMatrix(int index)
{
    if (!results_)
        return;
    // A single matrix ignores the index. Its Consistency is dereferenced unchecked, so it has to
    // be set whenever Matrix and Methods are.
    if (results_->Matrix && results_->Methods) {
        ShowComparison(*results_->Methods, &*results_->Consistency, results_->Matrix->Names,
                       QStringLiteral("Приоритеты: ") + results_->Matrix->Goal);
        return;
    }
    const THierarchyMethods* methods =
        results_->HierarchyMethods ? &*results_->HierarchyMethods : nullptr;
    // Covers a hierarchy without method results as well as an empty selector, whose index is -1.
    if (!methods || index < 0) {
        ShowComparison({}, nullptr, {}, QString());
        // Has to follow ShowComparison, which writes the summary itself and would overwrite this
        // text.
        summary_->setText(results_->Hierarchy ? NotAnalysedText() : QString());
        return;
    }
    // The entry's data, not its position, tells what it stands for: zero or more is an index into
    // Matrices and Consistency, a negative number the overall result.
    const int matrix = matrices_->itemData(index).toInt();
    if (matrix >= 0) {
        ShowComparison(methods->Matrices[size_t(matrix)], &methods->Consistency[size_t(matrix)],
                       ItemNames(*results_, matrix),
                       QStringLiteral("Приоритеты: ") + MatrixTitle(*results_->Hierarchy, matrix),
                       KindOf(*results_, matrix));
        return;
    }

    // The overall result: the objects' priorities synthesised with each method.
    TMethodPrioritiesModel::TColumns columns;
    std::vector<TGroupedBarChart::TBarSet> bars;
    QStringList lines;
    for (const PriorityMethod method : PriorityMethods) {
        const auto& overall = methods->Overall[size_t(method)];
        // Assigned even when empty, so the table keeps the method's column; the chart simply gets
        // no bars for it.
        columns[size_t(method)] = overall;
        if (!overall)
            continue;
        bars.emplace_back(MethodTitle(method), *overall);
        if (const auto& ranking = methods->OverallRanking[size_t(method)])
            lines << MethodTitle(method) + QStringLiteral(": итоговое ранжирование ") +
                         RankingText(*ranking);
    }
    if (!methods->Overall[0])
        lines << QStringLiteral("Разложение одной из матриц не сошлось: итога нет.");
    priorityModel_->Set(columns, results_->Hierarchy->Objects);
    consistencyModel_->Clear();
    verdictsNote_->clear();
    verdictsNote_->hide();
    QStringList labels;
    QStringList tips;
    for (int i = 1; i <= priorityModel_->rowCount(); ++i) {
        labels << LabelOf(i);
        tips << LabelAndName(i, results_->Hierarchy->Objects);
    }
    chart_->SetData(QStringLiteral("Итоговые приоритеты: ") + results_->Hierarchy->Goal, labels,
                    bars, tips);
    summary_->setText(lines.join(QLatin1Char('\n')));
}

} // namespace kelm
