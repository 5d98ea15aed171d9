// SPDX-License-Identifier: MIT
#include "kelm/model/TreeLoading.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/model/NumberFormat.h"

#include <QSet>

#include <stdexcept>

namespace kelm
{

namespace
{

// Loads a folder hierarchy into a decision tree and computes its overall priorities. Each folder's
// first entry is the node's own matrix, and the entries after it are its children in the order of
// that matrix's rows. LoadNode reads and analyses the matrix first, because its priorities become
// the children's weights, then descends into folders and matrix files. SynthesiseTree runs once
// all nodes are loaded. Failures travel as exceptions up to LoadTree, which stores them in the
// result.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString EntryName(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsMatrixName(const QString& name)
{
    return name.endsWith(QLatin1String(".cry"), Qt::CaseInsensitive);
}

// Fills one tree depth first, with one reader shared by all its files. The tree and the solver are
// held by reference and must outlive the loader; firstLeaf_ is never reset, so each tree needs its
// own loader.
class TreeLoader
{
public:
    TreeLoader(TDecisionTree& tree, const TNumberStyle& style, const EigenSolver& solver,
               TMissingJudgements missing)
        : tree_(tree), reader_(style.SeparatorByte(), missing.has_value()), solver_(solver),
          missing_(missing)
    {
    }

    /// Loads the folder (with its trailing separator) into node, whose Name the caller set;
    /// level 1 for the tree's own folder.
    void LoadNode(TTreeNode& node, const QString& folder, int level, QStringList chain)
    {
        const QString shown = DisplayPath(folder);
        // A folder at this level has children one level further down, hence the + 1.
        if (level + 1 > MaxTreeDepth)
            Fail(QStringLiteral("Folder %1 is nested deeper than a tree of %2 levels")
                     .arg(shown, FormatInt(MaxTreeDepth, 0)));
        const QString canonical = CanonicalPath(folder);
        // Comparing canonical paths catches a link back to a parent, which would otherwise recurse
        // until the depth limit. The chain is passed by value, so it holds only this branch's
        // ancestors and siblings do not affect each other.
        if (chain.contains(canonical))
            Fail(QStringLiteral("Folder %1 leads back to one of its own parents").arg(shown));
        chain.append(canonical);

        QStringList entries;
        QList<bool> folders;
        const bool root = level == 1;
        for (const QString& entry : HierarchyEntries(folder)) {
            const bool isFolder = KindOf(entry) == PathKind::Folder;
            if (!isFolder && !IsMatrixName(EntryName(entry))) {
                tree_.Warnings.append(QStringLiteral("%1 skipped: neither a .cry file nor a folder")
                                          .arg(DisplayPath(entry)));
                continue;
            }
            entries.append(entry);
            folders.append(isFolder);
        }
        // Only the top folder's entries are kept in the tree; deeper calls must not overwrite
        // them.
        if (root)
            tree_.Entries = entries;
        if (entries.isEmpty())
            Fail(QStringLiteral("Folder %1 holds no matrix file").arg(shown));
        if (folders.front())
            Fail(QStringLiteral("Folder %1: its first entry %2 is a folder, not the node's matrix")
                     .arg(shown, DisplayPath(EntryName(entries.front()))));

        node.Leaf = false;
        const int children = int(entries.size()) - 1;
        // Four entries are one matrix and three children, so the matrix must have order 3. The
        // test for 0 is needed on its own: a folder with just a matrix of order 0 would pass the
        // comparison.
        Read(node, entries.front(), [&](int order) {
            if (children != order || order == 0)
                Fail(QStringLiteral("Folder %1 has %2 children, its matrix has order %3")
                         .arg(shown, FormatInt(children, 0), FormatInt(order, 0)));
        });
        const int order = node.Matrix.Order;
        Analyse(node);
        const std::vector<long double> weights = Stored(node.Matrix.Analysis, order);

        // Reserving the full count keeps the children in place while more are added. firstLeaf_
        // may point at one of them and would dangle after a reallocation.
        node.Children.reserve(size_t(children));
        for (int k = 0; k < children; ++k) {
            TTreeNode& child = node.Children.emplace_back();
            child.Name = node.Matrix.Names.value(k);
            child.LocalWeight = weights[size_t(k)];
            // Must be set before the child is loaded, since LoadNode multiplies it further: 0.5
            // here and a local 0.4 below give 0.2.
            child.GlobalWeight = node.GlobalWeight * child.LocalWeight;
            // Entry 0 is the node's own matrix, so child k is entry k + 1.
            const QString& entry = entries[k + 1];
            if (folders[k + 1]) {
                LoadNode(child, entry + QLatin1Char('/'), level + 1, chain);
            } else {
                LoadLeaf(child, entry);
            }
            // Comes after loading, which fills the child's goal and path.
            CheckGoal(child);
        }
    }

private:
    /// Reads the matrix file into node; check sees its order before its rows are read.
    template <typename Check> void Read(TTreeNode& node, const QString& path, Check check)
    {
        node.Path = path;
        // Drops as many characters as Folder has, which leaves the path relative to the tree's
        // folder as long as path begins with it.
        node.File = path.mid(tree_.Folder.size());
        TMatrixModel& matrix = node.Matrix;
        matrix.Path = path;
        reader_.LoadFile(path);
        matrix.Order = reader_.ReadOrder();
        check(matrix.Order);
        reader_.ReadMatrixRows(matrix.Order, matrix.Fields);
        matrix.Goal = reader_.ReadGoal(matrix.Order);
        matrix.Names = reader_.ReadNames(matrix.Order);
        // Set last, so a matrix whose reading throws is not marked as read.
        matrix.Stage = TMatrixStage::Read;
    }

    void Analyse(TTreeNode& node) { CompleteAndAnalyse(node.Matrix, solver_, missing_); }

    void LoadLeaf(TTreeNode& leaf, const QString& path)
    {
        leaf.Leaf = true;
        Read(leaf, path, [&](int order) {
            // The first leaf is taken with whatever order it has and sets the objects; each later
            // leaf must match their count. Differing names only give a warning.
            if (firstLeaf_ && order != tree_.Objects.size())
                Fail(QStringLiteral("Matrix file %1 has order %2, expected %3")
                         .arg(DisplayPath(path), FormatInt(order, 0),
                              FormatInt(int(tree_.Objects.size()), 0)));
        });
        const TMatrixModel& matrix = leaf.Matrix;
        if (!firstLeaf_) {
            firstLeaf_ = &leaf;
            tree_.Objects = matrix.Names;
        } else if (matrix.Names != tree_.Objects) {
            tree_.Warnings.append(QStringLiteral("%1 names the objects otherwise than %2")
                                      .arg(DisplayPath(path), DisplayPath(firstLeaf_->Path)));
        }
        Analyse(leaf);
    }

    /// A goal line that is not the parent's name for the child hints at misnumbered entries.
    void CheckGoal(const TTreeNode& child)
    {
        if (child.Matrix.Goal != child.Name)
            tree_.Warnings.append(
                QStringLiteral("%1 has the goal \"%2\", its parent names it \"%3\"")
                    .arg(DisplayPath(child.Path), child.Matrix.Goal, child.Name));
    }

    /// The priorities as the synthesis uses them: rounded to doubles, zeros where the
    /// decomposition did not converge.
    static std::vector<long double> Stored(const TMatrixAnalysis& analysis, int count)
    {
        std::vector<long double> stored(size_t(count), 0.0L);
        // Priorities may be empty without convergence, so they are not indexed then. The zeros
        // give every child a global weight of 0, and the whole branch adds nothing to the overall
        // priorities.
        if (analysis.Converged)
            for (int k = 0; k < count; ++k)
                stored[size_t(k)] = ToDouble(analysis.Priorities[size_t(k)]);
        return stored;
    }

    TDecisionTree& tree_;
    TMatrixTextReader reader_;
    const EigenSolver& solver_;
    TMissingJudgements missing_;
    // The leaf whose names became the tree's objects, null until one is read; it points into the
    // tree's Children.
    const TTreeNode* firstLeaf_ = nullptr;
};

// Visits children in order, so the leaves come out in the order they were loaded, which fixes the
// columns of LocalPriorities.
void CollectLeaves(const TTreeNode& node, std::vector<const TTreeNode*>& leaves)
{
    if (node.Leaf)
        leaves.push_back(&node);
    for (const TTreeNode& child : node.Children)
        CollectLeaves(child, leaves);
}

/// a_ik, the leaves' global weights, the distributive overall priorities and the ranking.
void SynthesiseTree(TDecisionTree& tree)
{
    std::vector<const TTreeNode*> leaves;
    CollectLeaves(tree.Root, leaves);
    const size_t objects = size_t(tree.Objects.size());
    // One row per object and one column per leaf, the shape Synthesise expects: column l belongs
    // to LeafWeights[l].
    tree.LocalPriorities.assign(objects, std::vector<long double>(leaves.size()));
    tree.LeafWeights.clear();
    for (size_t l = 0; l < leaves.size(); ++l) {
        const TMatrixAnalysis& analysis = leaves[l]->Matrix.Analysis;
        for (size_t i = 0; i < objects; ++i)
            tree.LocalPriorities[i][l] =
                analysis.Converged ? ToDouble(analysis.Priorities[i]) : 0.0L;
        tree.LeafWeights.push_back(leaves[l]->GlobalWeight);
    }
    tree.Overall = Synthesise(tree.LocalPriorities, tree.LeafWeights);
    for (const long double priority : tree.Overall)
        Finite(priority);
    tree.Ranking = RankOrder(tree.Overall);
}

} // namespace

TLoaded<TDecisionTree> LoadTree(const QString& path, const TNumberStyle& style,
                                const EigenSolver& solver, TMissingJudgements missing)
{
    TLoaded<TDecisionTree> loaded;
    TDecisionTree& tree = loaded.Value;
    // A goal with a single criterion is a tree too (its figures are computed).
    tree.LeastEntries = 2;
    tree.Missing = missing;
    try {
        tree.Folder = HierarchyFolderOf(path);
        TreeLoader loader(tree, style, solver, missing);
        loader.LoadNode(tree.Root, tree.Folder, 1, {});
        tree.Goal = tree.Root.Matrix.Goal;
        // The root has no parent matrix to name it, so it takes its own goal, known only after
        // loading.
        tree.Root.Name = tree.Goal;
        SynthesiseTree(tree);
    } catch (...) {
        // Whatever was filled before the exception stays in the tree, so callers must look at
        // Error before using Value.
        loaded.Error = TLoadError::Current();
    }
    return loaded;
}

bool HoldsSubfolder(const QString& path)
{
    // Looks only at the folder's direct entries and stops at the first subfolder. Unlike in
    // LoadTree, exceptions reach the caller.
    for (const QString& entry : HierarchyEntries(HierarchyFolderOf(path)))
        if (KindOf(entry) == PathKind::Folder)
            return true;
    return false;
}

} // namespace kelm
