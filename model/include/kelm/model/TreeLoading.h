// SPDX-License-Identifier: MIT
#pragma once

// Decision trees of any depth from a folder whose children may be folders:
//
//   Car/                  the goal node
//     0 Критерии.cry      entry 0: the node's matrix; its names are the node's children
//     1 Цена.cry          child 1: a leaf criterion (the objects' matrix)
//     3 Комфорт/          child 3: a node, laid out the same way
//
// Entries count in the hierarchy's name order; only ".cry" files (any case) and folders
// count, anything else is skipped with a warning. A flat folder of matrix files is the tree
// of depth 2 and gives the hierarchy's figures.

#include "kelm/analysis/Priorities.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/model/Tree.h"

#include <QString>

namespace kelm
{

/// The deepest tree a folder may hold, in levels of matrices (a flat folder has 2).
inline constexpr int MaxTreeDepth = 16;

/// Loads the tree of the folder that path stands for (HierarchyFolderOf). Errors (each
/// naming its path): a folder that holds no entry that counts, a first entry that is a
/// folder, a node whose number of children differs from its matrix's order ("Folder F has N
/// children, its matrix has order C"), a leaf whose order differs from the first leaf's, a
/// folder that leads back to one of its own parents through symbolic links, a tree deeper
/// than MaxTreeDepth, and the reader's errors. Warnings: entries skipped, a leaf whose
/// object names differ from the first leaf's, a child whose goal line differs from its
/// parent's name for it. On an error the tree holds what was loaded before it. missing: see
/// TMissingJudgements.
TLoaded<TDecisionTree> LoadTree(const QString& path, const TNumberStyle& style,
                                const EigenSolver& solver = AlglibEigenSolver,
                                TMissingJudgements missing = {});

/// Whether the folder that path stands for has a sub-folder among its entries, so that
/// only LoadTree can read it (the flat hierarchy fails on a sub-folder).
bool HoldsSubfolder(const QString& path);

} // namespace kelm
