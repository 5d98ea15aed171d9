// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/insight/Consistency.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Methods.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <string>

namespace kelm
{

/// The method's Russian name, as the text reports and the analysis window title it.
QString MethodTitle(PriorityMethod method);
/// The triad that sets Koczkodaj's index, "тройка (i, j, k)"; empty when there is none.
QString KoczkodajTriadText(const TConsistency& consistency);

/// The text report of kelm-cli methods for one matrix file: Russian, fixed-pitch, numbers
/// with the report formatter and the given decimal separator.
QStringList MethodsText(const TMatrixDocument& document, const TMethodsComparison& methods,
                        const TConsistency& consistency, const TNumberStyle& style);
/// The same for every matrix of a hierarchy and the overall priorities of each method.
QStringList HierarchyMethodsText(const THierarchy& hierarchy, const THierarchyMethods& methods,
                                 const TNumberStyle& style);

/// The JSON objects of kelm-cli methods --format=json (one line, no line break).
std::string MethodsJson(const TMatrixDocument& document, const TMethodsComparison& methods,
                        const TConsistency& consistency);
std::string HierarchyMethodsJson(const THierarchy& hierarchy, const THierarchyMethods& methods);

/// The "methods" and "consistency" values, for writers that embed them.
void WriteMethods(JsonWriter& json, const TMethodsComparison& methods);
void WriteConsistency(JsonWriter& json, const TConsistency& consistency);

} // namespace kelm
