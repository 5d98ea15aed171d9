// SPDX-License-Identifier: MIT
#pragma once

#include "ResultTableModel.h"

#include "kelm/insight/Sensitivity.h"

#include <memory>
#include <vector>

namespace kelm
{

/// The crossings of one criterion's one-way lines: weight, pair, the object ahead above.
class TCrossingModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    void Set(const TCriterionSensitivity& criterion);
};

/// The rank reversals of every criterion (Triantaphyllou & Sánchez), the feasible rows of
/// the top object's pairs marked.
class TReversalModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    /// The rows of AllReversals, made when seen; none for nullptr.
    void Set(std::shared_ptr<const std::vector<TReversal>> reversals);
};

/// The critical criteria, one row per measure.
class TCriticalModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    void Set(const TSensitivity& sensitivity, const QStringList& criteria);
};

/// Each criterion's criticality degree D_k and sensitivity coefficient 1/D_k.
class TCriticalityModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    void Set(const TSensitivity& sensitivity, const QStringList& criteria);
};

/// "k. name" of criterion k (from 1).
QString CriterionName(const QStringList& criteria, int k);

} // namespace kelm
