// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

// Pieces that the decision-support text reports share: fixed-pitch columns of report
// numbers, item labels and rank lists.

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelm
{

struct THierarchy;
struct THierarchyMatrix;

/// Item labels: "O." (Latin O) for objects and a single matrix's items, as the ranking lines
/// of the reports label them; "К." (Cyrillic К) for criteria, as the synthesis report heads
/// their weights.
enum class ItemKind { Object, Criterion };
QString InsightLabel(ItemKind kind, int number);

/// The labels of item numbers separated by blanks ("O.3 O.1 O.2").
QString RankList(ItemKind kind, const std::vector<int>& ranking);

/// What separates the numbers of a list: "; " under a decimal comma (where ", " would read
/// as digits), ", " otherwise.
QString NumberListSeparator(const TNumberStyle& style);

/// The report number formatter's text, or "-" right-aligned where there is no value.
QString FixedOrDash(std::optional<long double> value, int width, int decimals,
                    const TNumberStyle& style);

/// text left-aligned in width, never cut.
QString PadRight(const QString& text, int width);

/// The head of a hierarchy's text report: "TITLE - иерархия FOLDER", then the goal; for a
/// folder that is not analysed, the reason in place of the goal, and false.
bool AppendHierarchyHead(QStringList& lines, const QString& title, const THierarchy& hierarchy);

/// The heading of one matrix of a hierarchy's text report, naming its file and, for an
/// objects matrix, its criterion.
QString HierarchyMatrixHeading(const THierarchy& hierarchy, const THierarchyMatrix& matrix);

} // namespace kelm
