// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace kelm
{

/// What the Tools items analyse: a matrix file, or a hierarchy folder.
struct TAnalysisSource {
    enum class TKind { Matrix, Hierarchy };
    TKind Kind = TKind::Matrix;
    /// The matrix file, or the hierarchy's folder, as the open dialog gave it.
    QString Path;

    bool IsHierarchy() const { return Kind == TKind::Hierarchy; }
};

/// The analysis window's tabs, each computed when it is first shown.
enum class TAnalysisView { Diagnosis, Methods, Sensitivity, Dynamic };

} // namespace kelm
