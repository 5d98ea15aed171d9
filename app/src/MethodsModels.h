// SPDX-License-Identifier: MIT
#pragma once

#include "ResultTableModel.h"

#include "kelm/insight/Consistency.h"
#include "kelm/insight/InsightText.h"
#include "kelm/insight/Methods.h"
#include "kelm/insight/MethodsWriters.h"

#include <QStringList>

#include <array>
#include <optional>

namespace kelm
{

/// The items' priorities under the three methods side by side, one row per item.
class TMethodPrioritiesModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    /// Priorities of each method (none where undefined), item 1 first.
    using TColumns = std::array<std::optional<std::vector<long double>>, 3>;
    void Set(const TColumns& priorities, const QStringList& names,
             ItemKind kind = ItemKind::Object);
};

/// The consistency measures of one matrix with their limits and whether each is acceptable.
class TConsistencyModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    void Set(const TConsistency& consistency, int order);
    /// No measures (the overall result of a hierarchy).
    void Clear();
};

} // namespace kelm
