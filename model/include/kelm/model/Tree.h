// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/MatrixModel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelm
{

/// A node of a decision tree: the matrix that judges its children (criteria, sub-criteria)
/// or, at a leaf, the objects under one criterion.
struct TTreeNode {
    /// The parent's name for it (its criterion name); the goal for the root.
    QString Name;
    /// The matrix file, relative to the tree's folder, and its full path.
    QString File;
    QString Path;
    bool Leaf = false;
    TMatrixModel Matrix;
    /// Empty for a leaf.
    std::vector<TTreeNode> Children;
    /// The node's priority among its siblings as the synthesis uses it (rounded to a
    /// double as the reports store it; 0 where the parent's analysis did not converge), and
    /// the product of the local weights from the root down (1 for the root).
    long double LocalWeight = 1;
    long double GlobalWeight = 1;
};

/// A hierarchy as loaded and analysed. The flat folder of matrix files is the tree of depth
/// 2: the root is the criteria matrix (the folder's first entry), its children the object
/// matrices in entry order.
struct TDecisionTree {
    /// The folder analysed, with its trailing separator.
    QString Folder;
    /// Every entry of the folder in name order, as full paths.
    QStringList Entries;
    QString Goal;
    QStringList Objects;
    TTreeNode Root;
    QStringList Warnings;
    /// a_ik: the objects' priorities under each leaf, one row per object, one column per
    /// leaf in tree order.
    std::vector<std::vector<long double>> LocalPriorities;
    /// The leaves' global weights in tree order.
    std::vector<long double> LeafWeights;
    /// The objects' overall priorities P_i = sum_k a_ik w_k, summed in leaf order.
    std::vector<long double> Overall;
    /// Object numbers (from 1) in the order of the synthesis ranking lines.
    std::vector<int> Ranking;

    /// The fewest entries a folder is analysed with: three for the Hierarchy command's
    /// folder (the criteria matrix and two objects matrices), two for a tree (a goal with a
    /// single criterion).
    qsizetype LeastEntries = 3;
    /// How missing judgements were treated: none refused them; otherwise the method that
    /// completed the matrices that have some (TMatrixModel::Incomplete).
    std::optional<TMissingMethod> Missing;

    bool Analysed() const { return Entries.size() >= LeastEntries; }
    /// Levels of matrices: 0 for a tree not analysed, 2 for a flat folder.
    int Depth() const;
    /// The leaves in tree order (left to right).
    std::vector<const TTreeNode*> Leaves() const;
};

/// The overall priorities P_i = sum_k a_ik W_k, summed in the synthesis report's order.
std::vector<long double> Synthesise(const std::vector<std::vector<long double>>& local,
                                    const std::vector<long double>& weights);

} // namespace kelm
