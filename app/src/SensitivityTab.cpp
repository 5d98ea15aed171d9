// SPDX-License-Identifier: MIT
#include "SensitivityTab.h"
#include "CopyableTableView.h"
#include "SensitivityChart.h"
#include "SensitivityModels.h"
#include "SensitivityPlot.h"
#include "TabParts.h"

#include "kelm/model/NumberFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelm
{

// Lays out a criterion selector, a summary, a chart and tabbed tables, and fills them from one set
// of analysis results. SetTables comes first: it keeps a pointer to the results, so they must
// outlive their use here, and fills what does not depend on the chosen criterion. PrepareChart
// then hands the chart its curve names, and ShowCriterion fills the chart, the crossing table and
// the summary. Later picks in the selector reach ShowCriterion through a signal.
TSensitivityTab::TSensitivityTab(const TNumberStyle& style, const TPictureSaver& saver,
                                 QWidget* parent)
    : QWidget(parent), style_(style)
{
    setObjectName(QStringLiteral("SensitivityTab"));
    auto* layout = new QVBoxLayout(this);
    criteria_ = AddSelector(*layout, QStringLiteral("Критерий:"), "CriterionSelector");
    summary_ = AddSummary(*layout, "SensitivitySummary");

    // The chart takes the tab's width and most of its height; the tables share the rest
    // under it, one at a time, and the splitter between the two moves.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("SensitivitySplitter"));
    splitter->setChildrenCollapsible(false);
    chart_ = new TSensitivityChart(style.Separator, splitter);
    splitter->addWidget(chart_);
    // The picture's button sits at the end of the selector's row, not under the chart.
    criteria_->parentWidget()->layout()->addWidget(SavePictureButton(
        *chart_, saver, [this] { return chart_->chart()->title(); },
        QStringLiteral("чувствительность")));

    auto* tables = new QTabWidget(splitter);
    tables->setObjectName(QStringLiteral("SensitivityTables"));
    // The parent here is a tab widget, not a splitter, so AddTable only creates the view; the
    // addTab calls below make it a page. The model is assigned inside the argument so that the
    // view and the member hold the same object.
    crossings_ =
        AddTable(*tables, "CrossingTable", crossingModel_ = new TCrossingModel(style, this));
    reversals_ =
        AddTable(*tables, "ReversalTable", reversalModel_ = new TReversalModel(style, this));
    // Being a splitter, this box gets its two tables added by AddTable itself, side by side, and
    // goes into the tabs as one page.
    auto* criticalBox = new QSplitter(Qt::Horizontal, tables);
    critical_ =
        AddTable(*criticalBox, "CriticalTable", criticalModel_ = new TCriticalModel(style, this));
    degrees_ = AddTable(*criticalBox, "CriticalityTable",
                        degreeModel_ = new TCriticalityModel(style, this));
    tables->addTab(crossings_, QStringLiteral("П&ересечения"));
    tables->addTab(reversals_, QStringLiteral("О&бращения рангов"));
    tables->addTab(criticalBox, QStringLiteral("&Критические критерии"));
    splitter->addWidget(tables);
    // When the tab grows, the extra height goes to the chart (index 0) and the tables keep theirs.
    // The indexes follow the order in which the two were added.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // Sizes given before the splitter is shown are its proportions.
    splitter->setSizes({780, 220});
    layout->addWidget(splitter, 1);
    // This signal also fires when code changes the index, not just on a user's pick, which is why
    // SetTables blocks it while refilling.
    connect(criteria_, &QComboBox::currentIndexChanged, this, &TSensitivityTab::ShowCriterion);
}

void TSensitivityTab::SetTables(const TAnalysisResults& results)
{
    results_ = &results;
    // clear() and the first addItem both change the current index. Unblocked, each would run
    // ShowCriterion at once, in the middle of the refill; the caller is to run it as a separate
    // step.
    const QSignalBlocker block(criteria_);
    criteria_->clear();
    // Without a sensitivity analysis every table, the chart and the summary are reset, so nothing
    // of the previous results stays on view. The message appears only when there is a hierarchy;
    // otherwise the summary is blank.
    if (!results.Sensitivity) {
        reversalModel_->Set(nullptr);
        criticalModel_->Set({}, {});
        degreeModel_->Set({}, {});
        crossingModel_->Set({});
        chart_->SetPlot({});
        summary_->setText(results.Hierarchy ? NotAnalysedText() : QString());
        return;
    }
    // Sensitivity results are taken to come with their hierarchy: it is dereferenced here, in
    // CurveName and in Summary without a check.
    const QStringList& names = results.Hierarchy->Criteria;
    // Items are added in the criteria's order, so selector index 0 is criterion 1, and
    // ShowCriterion can use the index directly in Criteria.
    for (int k = 1; k <= results.Sensitivity->CriteriaCount; ++k)
        criteria_->addItem(CriterionName(names, k));
    reversalModel_->Set(results.Reversals);
    criticalModel_->Set(*results.Sensitivity, names);
    degreeModel_->Set(*results.Sensitivity, names);
    // Signals are still blocked, so this selects the first criterion without drawing it.
    criteria_->setCurrentIndex(0);
}

void TSensitivityTab::PrepareChart()
{
    // Does nothing before SetTables has run or when the results hold no sensitivity analysis.
    if (!results_ || !results_->Sensitivity)
        return;
    QStringList names;
    for (int i = 1; i <= results_->Sensitivity->ObjectCount; ++i)
        names << CurveName(i);
    chart_->Prepare(names);
}

// PrepareChart and ShowCriterion both take their names from here, so the names prepared and the
// names plotted agree. Results with a hierarchy must be set.
QString TSensitivityTab::CurveName(int object) const
{
    return LabelAndName(object, results_->Hierarchy->Objects);
}

// Makes one line for the chosen criterion, then up to two for the analysis as a whole, which read
// the same whichever criterion is chosen. Needs results with a sensitivity analysis, which
// ShowCriterion checks before calling.
QString TSensitivityTab::Summary(const TCriterionSensitivity& criterion) const
{
    const TSensitivity& s = *results_->Sensitivity;
    const auto number = [this](long double value) { return style_.Fixed(value, 0, 4); };
    QStringList lines;
    // The lone criterion is tested first, so it gets its own wording whatever Variable says.
    if (s.CriteriaCount == 1)
        lines << QStringLiteral("Один критерий: менять нечего.");
    else if (!criterion.Variable)
        lines << QStringLiteral("Вес критерия равен 1: у остальных нет долей, менять нечего.");
    else {
        QString line =
            QStringLiteral("Вес критерия ") + number(criterion.Weight) + QLatin1Char('.');
        // Each stability range is optional and adds its sentence independently; with neither, the
        // line gives the weight alone.
        if (criterion.TopStays)
            line += QStringLiteral(" Первое место (") + LabelOf(s.Top) +
                    QStringLiteral(") сохраняется при весе от ") + number(criterion.TopStays->Lo) +
                    QStringLiteral(" до ") + number(criterion.TopStays->Hi) + QLatin1Char('.');
        if (criterion.RankingStays)
            line += QStringLiteral(" Ранжирование сохраняется при весе от ") +
                    number(criterion.RankingStays->Lo) + QStringLiteral(" до ") +
                    number(criterion.RankingStays->Hi) + QLatin1Char('.');
        lines << line;
    }
    // The percentage can be absent even when a reversal was found; the bracket is then left out
    // and the line still ends with its full stop.
    if (const std::optional<TCriticalReversal>& c = s.Critical.PercentTop)
        lines << QStringLiteral("Самый критический критерий: ") +
                     CriterionName(results_->Hierarchy->Criteria, c->Criterion) +
                     QStringLiteral(", пара ") + LabelOf(c->I) + QStringLiteral(" / ") +
                     LabelOf(c->J) + QStringLiteral(", δ = ") + number(c->Delta) +
                     (c->DeltaPercent
                          ? QStringLiteral(" (") + style_.Fixed(*c->DeltaPercent, 0, 2) +
                                QStringLiteral(" %)")
                          : QString()) +
                     QLatin1Char('.');
    if (const std::optional<TPerformanceReversal>& p = s.Performance)
        lines << QStringLiteral("Самая критическая оценка объекта: критерий ") +
                     CriterionName(results_->Hierarchy->Criteria, p->Criterion) +
                     QStringLiteral(", пара ") + LabelOf(p->I) + QStringLiteral(" / ") +
                     LabelOf(p->J) + QStringLiteral(", τ = ") + number(p->Tau) +
                     QStringLiteral(" (") + style_.Fixed(p->TauPercent, 0, 2) +
                     QStringLiteral(" %).");
    return lines.join(QLatin1Char('\n'));
}

void TSensitivityTab::ShowCriterion(int index)
{
    // A combo box reports -1 when it has no current item, so a negative index is an ordinary input
    // here. An index past the end is ignored too, and what is shown stays as it was.
    if (!results_ || !results_->Sensitivity || index < 0 ||
        index >= int(results_->Sensitivity->Criteria.size()))
        return;
    const TCriterionSensitivity& criterion = results_->Sensitivity->Criteria[size_t(index)];
    crossingModel_->Set(criterion);
    summary_->setText(Summary(criterion));

    // An object's overall priority is linear in the weight (the other criteria share the
    // rest in their proportions): the curve's ends draw it whole.
    chart_->SetPlot(SensitivityPlotOf(
        criterion,
        QStringLiteral("Чувствительность к весу критерия ") +
            CriterionName(results_->Hierarchy->Criteria, criterion.Criterion),
        results_->Sensitivity->ObjectCount, [this](int object) { return CurveName(object); },
        true));
}

} // namespace kelm
