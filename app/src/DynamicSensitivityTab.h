// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "AnalysisResults.h"

#include "kelm/insight/DynamicSensitivity.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QListView;
class QPushButton;

namespace kelm
{

class TCopyableTableView;
class TCrossingListModel;
class TCrossingSlider;
class THeadToHeadModel;
class TValueBars;
class TWhatIfModel;

/// Dynamic sensitivity: a slider per criterion sets its weight, the others sharing the rest
/// in their proportions, and the objects' overall priorities and places follow as the slider
/// moves (the synthesis is linear: nothing is analysed again). Each slider marks the weights
/// at which two objects change places, and a list says which; a head-to-head part shows, for
/// two objects, how much each criterion favours either under the weights set.
class TDynamicSensitivityTab : public QWidget
{
    Q_OBJECT
public:
    explicit TDynamicSensitivityTab(const TNumberStyle& style, QWidget* parent = nullptr);

    /// Shows the problem of the results (the weights as the hierarchy has them).
    void Set(const TAnalysisResults& results);
    /// The weights as the sliders set them.
    const std::vector<long double>& Weights() const { return weights_; }

public slots:
    /// Back to the hierarchy's own weights.
    void Reset();

private:
    void BuildSliders();
    void MoveWeight(int criterion, int position);
    /// Shows everything that follows from the weights.
    void ShowWeights();
    void ShowComparison();

    TNumberStyle style_;
    TWeightProblem problem_;
    TWeightOutcome original_;
    std::vector<long double> weights_;
    /// The weights when the slider being moved started to move, and its criterion (0 for
    /// none): a weight dragged to 1 and back finds the others' proportions again.
    std::vector<long double> anchor_;
    int moving_ = 0;

    QLabel* summary_ = nullptr;
    QWidget* sliderBox_ = nullptr;
    QGridLayout* sliderGrid_ = nullptr;
    std::vector<TCrossingSlider*> sliders_;
    std::vector<QLabel*> values_;
    QPushButton* reset_ = nullptr;
    TCopyableTableView* objects_ = nullptr;
    TWhatIfModel* objectModel_ = nullptr;
    TValueBars* priorityBars_ = nullptr;
    QListView* crossings_ = nullptr;
    TCrossingListModel* crossingModel_ = nullptr;
    QComboBox* first_ = nullptr;
    QComboBox* second_ = nullptr;
    TCopyableTableView* comparison_ = nullptr;
    THeadToHeadModel* comparisonModel_ = nullptr;
    TValueBars* contributionBars_ = nullptr;
    QLabel* verdict_ = nullptr;
};

} // namespace kelm
