// SPDX-License-Identifier: MIT
#pragma once

// The members of a group decision: each a matrix file or a decision folder, read with
// missing judgements ("?") accepted, and the check that all members share one structure.

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/analysis/Types.h"
#include "kelm/model/NumberStyle.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelm
{

/// One matrix of a member: its judgements completed by the file's rules where known, the
/// missing pairs false in Known (and 0 in Completed).
struct TMemberMatrix {
    /// The entry's path relative to the member's folder ("" for a member that is a file),
    /// and its full path.
    QString File;
    QString Path;
    /// The criteria's names from the goal down to this node (empty for the goal's matrix).
    QStringList NodePath;
    int Order = 0;
    QString Goal;
    QStringList Names;
    TReal2DArray Completed;
    TJudgementMask Known;
    /// For each item, the index of the node that judges under it; -1 for none (the items
    /// of a leaf are the objects).
    std::vector<int> Children;

    bool Leaf() const;
};

/// A member as read: its matrices in tree order (the goal's first, each node before the
/// nodes under it).
struct TGroupMember {
    QString Path;
    /// A folder (a hierarchy); false for a matrix file.
    bool Folder = false;
    QString Goal;
    /// The items of the leaves (for a matrix file, its items).
    QStringList Objects;
    std::vector<TMemberMatrix> Nodes;
};

/// Reads a matrix file, or a folder: a folder without sub-folders is the flat hierarchy
/// (every entry in name order, the first the criteria matrix of order entries - 1, the
/// others the objects under each criterion); a folder with sub-folders is a tree, whose
/// entries are its ".cry" files and sub-folders, the first a file that judges the others,
/// each sub-folder a node of the same kind. Every leaf has the same order. Missing
/// judgements are accepted; everything else is refused as the reader and the hierarchy
/// rules refuse it.
TGroupMember LoadGroupMember(const QString& path, const TNumberStyle& style);

/// The matrix file path as one member (a matrix read with "?" accepted).
TMemberMatrix LoadMemberMatrix(const QString& path, const TNumberStyle& style);

/// The first difference of structure between two members (entry names, orders, goals, item
/// names) in words, nullopt when they have the same.
std::optional<QString> StructureDifference(const TGroupMember& first, const TGroupMember& other);

} // namespace kelm
