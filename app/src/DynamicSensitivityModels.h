// SPDX-License-Identifier: MIT
#pragma once

#include "ResultTableModel.h"

#include "kelm/insight/DynamicSensitivity.h"
#include "kelm/insight/HeadToHead.h"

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

} // namespace kelm
