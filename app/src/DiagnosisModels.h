// SPDX-License-Identifier: MIT
#pragma once

#include "ResultTableModel.h"
#include "kelm/insight/InsightText.h"

#include "kelm/insight/Diagnosis.h"

#include <QStringList>

namespace kelm
{

/// The judgements of one matrix in the diagnosis's order: the pair with its items' names,
/// the judgement, its error and deviation, the consistent and the implied value, the
/// suggestion with its cell text, and what the suggestion does to CR and the ranking. The
/// best revision is the highlighted row.
class TJudgementModel : public TResultTableModel
{
    Q_OBJECT
public:
    using TResultTableModel::TResultTableModel;
    /// names: the matrix's items, item 1 first.
    /// names: the matrix's items, item 1 first; kind: whose they are.
    void Set(const TDiagnosis& diagnosis, const QStringList& names,
             ItemKind kind = ItemKind::Object);
};

/// A ranking as the window writes it: "O.3 O.1 O.2", or "К.2 К.1 К.3" for criteria.
QString RankingText(const std::vector<int>& ranking, ItemKind kind = ItemKind::Object);

} // namespace kelm
