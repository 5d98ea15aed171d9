// SPDX-License-Identifier: MIT
#pragma once

#include "ResultTableModel.h"

#include "kelm/insight/DynamicSensitivity.h"
#include "kelm/insight/HeadToHead.h"

#include <QAbstractListModel>

#include <utility>
#include <vector>

namespace kelm
{

/// The objects under the weights as the sliders set them: overall priority and place, beside
/// those under the hierarchy's own weights.
class TWhatIfModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    void Set(const TWeightProblem& problem, const TWeightOutcome& before,
             const TWeightOutcome& now);
};

/// Two objects criterion by criterion: weight, both local priorities, the contribution
/// W_c (a_Ac - a_Bc) and the object it favours, then the total.
class THeadToHeadModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    void Set(const TWeightProblem& problem, const THeadToHead& comparison);
};

/// The crossings of every criterion as sentences («при весе К.1 = 0,4134 O.1 и O.3 меняются
/// местами»), each made when it is shown: a hierarchy of many objects has thousands, and
/// they change with every move of a slider.
class TCrossingListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    TCrossingListModel(const TNumberStyle& style, QObject* parent = nullptr);

    /// The criterion (from 1) of each crossing, with the crossing.
    void Set(std::vector<std::pair<int, TCrossing>> crossings);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    TNumberStyle style_;
    std::vector<std::pair<int, TCrossing>> crossings_;
};

} // namespace kelm
