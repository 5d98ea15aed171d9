// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"

#include <QString>
#include <QStringList>

namespace kelm
{

/// The command state shared by the Matrix, Hierarchy and Save commands. The front end's
/// driver owns one for the program's lifetime; each command overwrites what it uses.
struct TCommandState : TAnalysisState {
    /// Element 0 the goal, then the item names (a hierarchy: criteria, then objects).
    QStringList ItemNames;
    bool DetailedReport = false;
    /// A folder path ending in the platform's separator.
    QString BaseFolder;
    /// The stem of the file name Save proposes.
    QString ResultName;

    QStringList HierarchyFiles;
    TReal1DArray CriteriaWeights;
    TReal2DArray ObjectWeights;
    int CriteriaCount = 0;
    int ObjectCount = 0;
    int CriteriaNameCount = 0;
};

} // namespace kelm
