// SPDX-License-Identifier: MIT
#pragma once

// Saaty's verbal scale in Russian: how a judgement reads in words, for the editor's cells,
// its verbal entry and the shareable report.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelm
{

/// The words of the steps 1 to 9 (index 0 is step 1): "одинаково важны", "немного
/// важнее", "существенно важнее", "значительно важнее", "абсолютно важнее" and the
/// intermediate steps between them.
QStringList VerbalSteps();

/// The step 1..9 that value (or its reciprocal) is, within 1e-9 relative; none off the scale.
std::optional<int> ScaleStep(double value);

/// The judgement "row against column" in words: "«A» существенно важнее «B»" for 5,
/// "«B» немного важнее «A»" for 1/3, "«A» и «B» одинаково важны" for 1; off the scale,
/// "«A» важнее «B» в 2,5 раза" (the number with the separator).
QString VerbalJudgement(double value, const QString& row, const QString& column, QChar separator);

/// The seventeen judgements of a pair on the scale, "row against column", as the verbal
/// entry and its slider run from the row item to the column item: 9, 8, …, 2 (the row item
/// more important), 1 (at PairScaleMiddle), then 1/2, …, 1/9 (the column item more important).
std::vector<double> PairScale();
constexpr int PairScaleMiddle = 8;
/// The position of value on PairScale (within 1e-9 relative); none off the scale.
std::optional<int> PairScalePosition(double value);

} // namespace kelm
