// SPDX-License-Identifier: MIT
#pragma once

// Saaty's verbal scale in Russian: how a judgement reads in words, for the editor's cells,
// its verbal entry and the shareable report.

#include <QString>
#include <QStringList>

#include <optional>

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

} // namespace kelm
