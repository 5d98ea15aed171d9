// SPDX-License-Identifier: MIT
#include "DynamicSensitivityTab.h"
#include "CopyableTableView.h"
#include "CrossingSlider.h"
#include "DynamicSensitivityModels.h"
#include "TabParts.h"
#include "ValueBars.h"

#include "kelm/insight/DynamicSensitivityReport.h"
#include "kelm/insight/HeadToHead.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelm
{

namespace
{

// Recomputes the ranking while criterion weights are moved by sliders. Set copies the weight
// problem, keeps the original outcome and builds one slider per criterion; a moved slider goes
// through MoveWeight, which derives all the weights from an anchor, and then ShowWeights, which
// refreshes sliders, crossings, objects and bars and ends in ShowComparison. Reset returns to the
// original weights by the same path, while the two object pickers run ShowComparison alone. The
// members weights_, anchor_ and moving_ carry the state of a drag between calls.
QString Named(const QString& label, const QString& name)
{
    return label + QLatin1Char(' ') + name;
}

/// A picker of the objects, labelled with its mnemonic, in row.
QComboBox* AddObjectPicker(QHBoxLayout& row, const QString& label, const char* name)
{
    // Created without a parent: it gets one when row is put into the layout of a widget.
    auto* picker = new QComboBox;
    picker->setObjectName(QLatin1String(name));
    // The width follows a set number of characters rather than the longest entry, so a long object
    // name cannot widen the whole tab.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(16);
    auto* caption = new QLabel(label);
    // The buddy is what makes the label's mnemonic move the focus to the picker.
    caption->setBuddy(picker);
    row.addWidget(caption);
    row.addWidget(picker, 1);
    return picker;
}

/// The bars named name that draw table's figures, after it in splitter; the table's columns
/// fit their contents and its rows go unnumbered.
TValueBars* AddBarsAfter(QSplitter& splitter, QTableView& table, const char* name,
                         const TNumberStyle& style)
{
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table.verticalHeader()->hide();
    auto* bars = new TValueBars(style, &splitter);
    bars->setObjectName(QLatin1String(name));
    splitter.addWidget(bars);
    return bars;
}

} // namespace

TDynamicSensitivityTab::TDynamicSensitivityTab(const TNumberStyle& style, QWidget* parent)
    : QWidget(parent), style_(style)
{
    setObjectName(QStringLiteral("DynamicSensitivityTab"));
    auto* layout = new QVBoxLayout(this);
    summary_ = AddSummary(*layout, "DynamicSummary");

    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QSplitter(Qt::Horizontal, splitter);

    auto* weightsBox = new QGroupBox(QStringLiteral("Веса критериев"), top);
    auto* weightsLayout = new QVBoxLayout(weightsBox);
    auto* scroll = new QScrollArea(weightsBox);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    sliderBox_ = new QWidget(scroll);
    sliderGrid_ = new QGridLayout(sliderBox_);
    sliderGrid_->setColumnStretch(1, 1);
    scroll->setWidget(sliderBox_);
    // QScrollArea::setWidget turns on the widget's background filling, so it is turned off only
    // after that call; the group box then shows through.
    scroll->viewport()->setAutoFillBackground(false);
    sliderBox_->setAutoFillBackground(false);
    weightsLayout->addWidget(scroll, 1);
    reset_ = new QPushButton(QStringLiteral("&Сбросить веса"), weightsBox);
    reset_->setObjectName(QStringLiteral("ResetWeights"));
    reset_->setToolTip(QStringLiteral("Вернуть веса критериев, полученные из матриц"));
    weightsLayout->addWidget(reset_, 0, Qt::AlignLeft);
    connect(reset_, &QPushButton::clicked, this, &TDynamicSensitivityTab::Reset);

    auto* outcome = new QSplitter(Qt::Vertical, top);
    // The model member is assigned inside the call, so the table and the later updates share one
    // model.
    objects_ = AddTable(*outcome, "WhatIfTable", objectModel_ = new TWhatIfModel(style, this));
    priorityBars_ = AddBarsAfter(*outcome, *objects_, "PriorityBars", style);
    top->setStretchFactor(0, 1);
    top->setStretchFactor(1, 1);
    // Equal sizes to begin with, whatever the size hints of the two sides; the splitter scales
    // them to the width it has.
    top->setSizes({1, 1});

    auto* crossingsBox = new QGroupBox(QStringLiteral("Где объекты меняются местами"), splitter);
    auto* crossingsLayout = new QVBoxLayout(crossingsBox);
    crossings_ = new QListView(crossingsBox);
    crossings_->setObjectName(QStringLiteral("CrossingList"));
    crossings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Thousands of rows, laid out without measuring each.
    crossings_->setUniformItemSizes(true);
    crossingModel_ = new TCrossingListModel(style, this);
    crossings_->setModel(crossingModel_);
    crossingsLayout->addWidget(crossings_);

    auto* versusBox = new QGroupBox(QStringLiteral("Сравнение двух объектов"), splitter);
    auto* versusLayout = new QVBoxLayout(versusBox);
    auto* pickers = new QHBoxLayout;
    first_ = AddObjectPicker(*pickers, QStringLiteral("&Первый объект:"), "FirstObject");
    second_ = AddObjectPicker(*pickers, QStringLiteral("&Второй объект:"), "SecondObject");
    versusLayout->addLayout(pickers);
    auto* versusParts = new QSplitter(Qt::Horizontal, versusBox);
    comparison_ = AddTable(*versusParts, "HeadToHeadTable",
                           comparisonModel_ = new THeadToHeadModel(style, this));
    contributionBars_ = AddBarsAfter(*versusParts, *comparison_, "ContributionBars", style);
    versusParts->setStretchFactor(0, 3);
    versusParts->setStretchFactor(1, 2);
    versusLayout->addWidget(versusParts, 1);
    verdict_ = new QLabel(versusBox);
    verdict_->setObjectName(QStringLiteral("HeadToHeadVerdict"));
    verdict_->setWordWrap(true);
    versusLayout->addWidget(verdict_);
    // Picking another object leaves the weights alone, so only the comparison is made again.
    connect(first_, &QComboBox::currentIndexChanged, this, &TDynamicSensitivityTab::ShowComparison);
    connect(second_, &QComboBox::currentIndexChanged, this,
            &TDynamicSensitivityTab::ShowComparison);

    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 2);
    layout->addWidget(splitter, 1);
}

void TDynamicSensitivityTab::Set(const TAnalysisResults& results)
{
    // The problem is copied, so the tab does not depend on the results after this call. Results
    // without one give an empty problem, which clears the sliders, lists and pickers below.
    problem_ = results.Problem.value_or(TWeightProblem{});
    weights_ = problem_.Weights;
    anchor_ = weights_;
    moving_ = 0;
    // Computed once from the untouched weights: it fills the "before" columns during later moves,
    // and its ranking chooses the first two objects below.
    original_ = OutcomeUnder(weights_, problem_.Local);
    // Must come before ShowWeights, which walks the sliders and reads weights_ and values_ by the
    // same index.
    BuildSliders();
    {
        // Clearing, adding and selecting would each run ShowComparison on half-filled pickers.
        // ShowWeights at the end draws the comparison once instead.
        const QSignalBlocker blockFirst(first_), blockSecond(second_);
        first_->clear();
        second_->clear();
        // Without weights the pickers stay empty, and ShowComparison then takes its empty branch.
        for (int i = 1; i <= int(problem_.Objects.size()) && !weights_.empty(); ++i) {
            first_->addItem(Named(LabelOf(i), problem_.Objects.value(i - 1)));
            second_->addItem(first_->itemText(i - 1));
        }
        // The first two of the ranking, to begin with.
        const std::vector<int>& ranking = original_.Ranking;
        if (!ranking.empty()) {
            // The ranking holds object numbers from 1, the pickers count from 0: a ranking of 3,
            // 1, 2 selects entries 2 and 0, that is objects 3 and 1. A lone object is selected in
            // both.
            first_->setCurrentIndex(ranking[0] - 1);
            second_->setCurrentIndex(ranking[ranking.size() > 1 ? 1 : 0] - 1);
        }
    }
    // A single criterion has no others to take up the remaining weight, so there is nothing to
    // move.
    const bool movable = weights_.size() > 1;
    reset_->setEnabled(movable);
    if (weights_.empty())
        summary_->setText(NotAnalysedText());
    else if (!movable)
        summary_->setText(QStringLiteral("Один критерий: менять нечего."));
    else
        summary_->setText(QStringLiteral(
            "Вес критерия x задаётся ползунком, остальные делят 1 − x в прежних пропорциях "
            "(поровну, если их веса были 0). Отметки под шкалой — веса, при которых два объекта "
            "меняются местами."));
    ShowWeights();
}

void TDynamicSensitivityTab::BuildSliders()
{
    // Direct children are enough, since each deletes its own, and a deleted widget also leaves the
    // grid. The deletion is immediate, so this must not run from a signal of one of these sliders.
    for (QWidget* child : sliderBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    // The old pointers now dangle and must go before anything reads the lists.
    sliders_.clear();
    values_.clear();
    const bool movable = weights_.size() > 1;
    for (size_t k = 0; k < weights_.size(); ++k) {
        const int criterion = int(k + 1);
        // Alt with the criterion's digit reaches the first nine.
        const QString label = criterion <= 9 ? QStringLiteral("К.&%1").arg(criterion)
                                             : LabelOf(criterion, ItemKind::Criterion);
        auto* caption =
            new QLabel(label + QLatin1Char(' ') + problem_.Criteria.value(int(k)), sliderBox_);
        auto* slider = new TCrossingSlider(sliderBox_);
        slider->setObjectName(QStringLiteral("WeightSlider%1").arg(criterion));
        slider->setAccessibleName(
            Named(LabelOf(criterion, ItemKind::Criterion), problem_.Criteria.value(int(k))));
        slider->setEnabled(movable);
        slider->setMinimumWidth(160);
        caption->setBuddy(slider);
        auto* value = new QLabel(sliderBox_);
        value->setObjectName(QStringLiteral("WeightValue%1").arg(criterion));
        // Room for a typical weight, so that the column does not shift as the digits change during
        // a drag.
        value->setMinimumWidth(fontMetrics().horizontalAdvance(style_.Fixed(0.8888L, 0, 4)) + 4);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sliderGrid_->addWidget(caption, int(k), 0);
        sliderGrid_->addWidget(slider, int(k), 1);
        sliderGrid_->addWidget(value, int(k), 2);
        // The criterion is captured by value, as the loop variable is gone when the slider moves.
        // Connected after construction, so setting the range does not count as a move.
        connect(slider, &QSlider::valueChanged, this,
                [this, criterion](int position) { MoveWeight(criterion, position); });
        sliders_.push_back(slider);
        values_.push_back(value);
    }
    sliderGrid_->setRowStretch(int(weights_.size()), 1);
}

void TDynamicSensitivityTab::MoveWeight(int criterion, int position)
{
    if (weights_.size() < 2)
        return;
    // A drag starts from the weights it found and measures each step from them, not from the
    // previous step. With 0.5, 0.3 and 0.2, dragging the first to 1 leaves the others at 0; back
    // at 0.6 they get 0.24 and 0.16, still 3 to 2. Measured from the zeros, their proportion would
    // be lost and each would get 0.2.
    if (moving_ != criterion) {
        anchor_ = weights_;
        moving_ = criterion;
    }
    // Divided in long double, so position 4134 gives 0.4134 without first being rounded to double.
    const long double x = static_cast<long double>(position) / TCrossingSlider::Steps;
    weights_ = MovedWeights(anchor_, criterion, x);
    ShowWeights();
}

void TDynamicSensitivityTab::Reset()
{
    weights_ = problem_.Weights;
    anchor_ = weights_;
    // With no criterion marked as moving, ShowWeights also sets the slider that was dragged last,
    // and the next move takes a fresh anchor.
    moving_ = 0;
    ShowWeights();
}

void TDynamicSensitivityTab::ShowWeights()
{
    const TWeightOutcome now = OutcomeUnder(weights_, problem_.Local);
    std::vector<std::pair<int, TCrossing>> all;
    for (size_t k = 0; k < sliders_.size(); ++k) {
        const int criterion = int(k + 1);
        TCrossingSlider* slider = sliders_[k];
        // The moving slider already stands where the user put it. The others follow with their
        // signals blocked: otherwise setValue would call MoveWeight, which would take them for the
        // dragged one, replace the anchor and re-enter this method.
        if (criterion != moving_) {
            const QSignalBlocker block(slider);
            slider->setValue(TCrossingSlider::PositionOf(weights_[k]));
        }
        // The label shows the weight itself, not the slider position, which is rounded to a step.
        values_[k]->setText(style_.Fixed(weights_[k], 0, 4));
        // The lines of a criterion hold its weight's crossings for the others' present
        // proportions.
        std::vector<TCrossing> crossings = WeightCrossings(weights_, problem_.Local, criterion);
        // Copied into the common list first, because the slider takes the vector over just below.
        for (const TCrossing& crossing : crossings)
            all.emplace_back(criterion, crossing);
        slider->SetCrossings(criterion, std::move(crossings), style_);
    }
    crossingModel_->Set(std::move(all));

    objectModel_->Set(problem_, original_, now);
    QStringList labels;
    std::vector<double> values;
    // The bars run in the order of the ranking, unlike the table, which keeps the order of the
    // objects. Items count from 1, hence the index item - 1.
    for (const int item : now.Ranking) {
        labels << LabelOf(item);
        values.push_back(double(now.Overall[size_t(item - 1)]));
    }
    priorityBars_->SetBars(labels, values, false);
    // The contributions depend on the weights, so the comparison is made again even though the
    // picked objects are the same.
    ShowComparison();
}

void TDynamicSensitivityTab::ShowComparison()
{
    // An empty picker has index -1, which becomes 0 here: no object. Valid objects start from 1.
    const int a = first_->currentIndex() + 1, b = second_->currentIndex() + 1;
    if (a < 1 || b < 1 || weights_.empty()) {
        // The table, bars and verdict are cleared together, so no figures of an earlier problem
        // stay beside empty pickers.
        comparisonModel_->Set(problem_, THeadToHead{});
        contributionBars_->SetBars({}, {}, true);
        verdict_->clear();
        return;
    }
    const THeadToHead comparison = HeadToHead(weights_, problem_.Local, a, b);
    comparisonModel_->Set(problem_, comparison);
    QStringList labels;
    std::vector<double> values;
    // One bar per criterion, in the order of the table's rows; the table's total row has no bar.
    for (const THeadToHeadRow& row : comparison.Rows) {
        labels << LabelOf(row.Criterion, ItemKind::Criterion);
        values.push_back(double(row.Contribution));
    }
    contributionBars_->SetBars(labels, values, true);
    const QString gap = QStringLiteral("P(%1) − P(%2) = %3")
                            .arg(LabelOf(a), LabelOf(b), style_.Fixed(comparison.Difference, 0, 4));
    // Ahead is 0 when neither object leads; otherwise it is the number of the leading one. The
    // sentence then names both picked objects, since the direction of a bar tells which of them a
    // criterion favours.
    verdict_->setText(
        comparison.Ahead == 0
            ? gap + QStringLiteral(": объекты равны.")
            : gap + QStringLiteral(": впереди %1. Вправо — вклад критериев в пользу %2, влево — "
                                   "в пользу %3.")
                        .arg(LabelOf(comparison.Ahead), LabelOf(a), LabelOf(b)));
}

} // namespace kelm
