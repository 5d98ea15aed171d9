// SPDX-License-Identifier: MIT
#include "kelm/insight/Hierarchy.h"

#include "kelm/model/Loading.h"

namespace kelm
{

// Flattens an analysed decision tree into a plain hierarchy record, either from a tree in hand or
// from a path that is loaded first. Only the root and its direct children become matrices: the
// root gets criterion 0 and the children 1, 2, 3 in order. An unanalysed tree yields just its
// folder and entry count.
THierarchy HierarchyOf(const TDecisionTree& tree)
{
    THierarchy hierarchy;
    hierarchy.Folder = tree.Folder;
    hierarchy.EntryCount = static_cast<int>(tree.Entries.size());
    if (!tree.Analysed())
        return hierarchy;

    hierarchy.Analysed = true;
    hierarchy.Goal = tree.Goal;
    hierarchy.Criteria = tree.Root.Matrix.Names;
    hierarchy.Objects = tree.Objects;
    const auto add = [&hierarchy](const TTreeNode& node, int criterion) {
        hierarchy.Matrices.push_back(
            THierarchyMatrix{node.File, node.Path, criterion, node.Matrix.Analysis});
    };
    add(tree.Root, 0);
    int criterion = 0;
    for (const TTreeNode& child : tree.Root.Children)
        add(child, ++criterion);
    hierarchy.CriteriaWeights = tree.LeafWeights;
    hierarchy.LocalPriorities = tree.LocalPriorities;
    hierarchy.Overall = tree.Overall;
    hierarchy.Ranking = tree.Ranking;
    return hierarchy;
}

THierarchy LoadHierarchy(const QString& path, QChar separator, const EigenSolver& solver,
                         std::optional<TMissingMethod> missing)
{
    // The TNumberStyle argument selects the other LoadHierarchy overload, so this is not a
    // recursive call.
    return HierarchyOf(LoadHierarchy(path, TNumberStyle(separator), solver, missing).Get());
}

} // namespace kelm
