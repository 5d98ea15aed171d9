// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/documents/FolderSaving.h"
#include "kelm/documents/JudgementMatrix.h"
#include "kelm/documents/MatrixSaving.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelm
{

struct TTreeNode;

/// A hierarchy being built: the goal, the criteria matrix (whose names are the criteria) and
/// one objects matrix per criterion (all with the same object names). Its folder holds one
/// matrix file per entry, named so that the Hierarchy command's case-insensitive order gives
/// every entry its role: "0 Критерии.cry" for the criteria, "k <criterion>.cry" for the
/// objects under criterion k, the numbers zero-padded to the width of the largest.
///
/// A criterion may have sub-criteria (a decision tree, read by kelm-cli tree): it is then a
/// draft of its own, with the criterion's name as its goal and the same objects, written as
/// the sub-folder "k <criterion>". Entries then count every file of the tree, depth first:
/// a node's matrix before its children's, and their names are paths relative to the folder.
class THierarchyDraft
{
public:
    THierarchyDraft(int criteria = 3, int objects = 3);

    const QString& Goal() const { return criteria_.Goal(); }
    void SetGoal(const QString& goal) { criteria_.SetGoal(goal); }

    int CriteriaCount() const { return criteria_.Order(); }
    int ObjectCount() const { return objects_.size(); }
    /// Keeps the first criteria with their matrices; a new criterion gets a matrix judged
    /// equal throughout.
    void SetCriteriaCount(int count);
    void SetObjectCount(int count);
    /// Raise the number of criteria (objects) to count, taking back from earlier (this
    /// draft before a lower count dropped some) what went: the names, the judgements of the
    /// pairs with the items back, and a criterion's objects matrix or sub-criteria (fitted
    /// to the objects there are now). Items earlier lacks come new, as with the Set….
    void RestoreCriteria(int count, const THierarchyDraft& earlier);
    void RestoreObjects(int count, const THierarchyDraft& earlier);

    const QStringList& Criteria() const { return criteria_.Names(); }
    const QStringList& Objects() const { return objects_; }
    void RenameCriterion(int criterion, const QString& name);
    void RenameObject(int object, const QString& name);

    /// Entries: 0 for the criteria matrix, k (1 to C) for the objects under criterion k (in
    /// a tree, every file depth first).
    int EntryCount() const;
    QString EntryName(int entry) const;
    /// The matrix of an entry with the goal and names it is written with (an objects
    /// matrix has its criterion's name as its goal line, which the command does not read).
    TJudgementMatrix EntryMatrix(int entry) const;
    /// Takes the judgements of matrix for the entry, with the file's fields it keeps; names,
    /// goal and order stay the draft's.
    void SetJudgements(int entry, const TJudgementMatrix& matrix);

    /// The entries whose matrices break the reciprocal rules (see
    /// TJudgementMatrix::BreaksReciprocalRules), and whether each of them still has the
    /// file's fields of those cells, so that they can be written as the file had them.
    std::vector<int> EntriesBreakingRules() const;
    bool CanWriteAsInFiles() const;
    /// Normalises the matrix of every entry.
    void Normalise();

    /// Reads a hierarchy folder (or the folder of a file in it) as the Hierarchy command
    /// does, each matrix with the fields its file had; errors are the command's, or a
    /// message for a folder that is no hierarchy. A folder with sub-folders is read as a
    /// tree (LoadTree), with its errors.
    static THierarchyDraft ReadFolder(const QString& path, const TNumberStyle& style);
    /// Writes every entry into folder (created when missing) and removes the files of
    /// previous that are no entries any more, all or nothing (see SaveFolder): the folder
    /// is left as it was or as saved. Nothing is written when an entry is refused; a
    /// failure raises its error. hook is for the tests (see TFolderSaveHook).
    std::optional<TSaveRefusal> WriteFolder(const QString& folder, const TNumberStyle& style,
                                            const QStringList& previous,
                                            const TFolderSaveHook& hook = {}) const;
    QStringList EntryNames() const;
    /// What an entry's matrix judges, for the builder's list of files.
    QString EntryRole(int entry) const;
    /// Whether nobody has judged in the entry's matrix yet: every judgement is 1.
    bool EntryUntouched(int entry) const { return EntryMatrix(entry).IsUntouched(); }

    bool operator==(const THierarchyDraft& other) const;

    /// Criteria at any depth by their path: indices (from 0) from the goal's criteria down.
    /// Whether the criterion at path has sub-criteria, and the draft of them.
    bool HasSubCriteria(const std::vector<int>& path) const;
    const THierarchyDraft& SubCriteria(const std::vector<int>& path) const;
    /// The names of the criteria under the criterion at path (the goal's for an empty path).
    QStringList CriteriaAt(const std::vector<int>& path) const;
    /// Adds a sub-criterion under the criterion at path. A criterion without any becomes a
    /// node of two: itself (keeping its objects matrix) and the new one, judged equal.
    void AddSubCriterion(const std::vector<int>& path);
    /// Removes the criterion at path with everything under it (the judgements of the others
    /// kept). A node left with one leaf becomes that leaf again.
    void RemoveCriterion(const std::vector<int>& path);
    void RenameCriterion(const std::vector<int>& path, const QString& name);
    /// The depth of the tree in levels of matrices (2 without sub-criteria).
    int Depth() const;

private:
    /// The draft that holds the criterion at path, and its index there.
    THierarchyDraft& Holder(const std::vector<int>& path, int& index);
    const THierarchyDraft& Holder(const std::vector<int>& path, int& index) const;
    /// The entry's draft and its entry number there (0: its criteria matrix, k: the leaf of
    /// its criterion k); prefix gets the entry's folder relative to this draft's.
    const THierarchyDraft& EntryOwner(int entry, int& local, QString& prefix) const;
    THierarchyDraft& EntryOwner(int entry, int& local);
    /// The folder name of criterion k (from 1) as a node.
    QString NodeFolderName(int criterion) const;
    static THierarchyDraft FromNode(const TTreeNode& node, const QStringList& objects);
    /// RestoreObjects once the count is raised from old: the objects from old on.
    void RestoreObjectsFrom(int old, const THierarchyDraft& earlier);

    TJudgementMatrix criteria_;
    QStringList objects_;
    std::vector<TJudgementMatrix> objectMatrices_;
    /// Per criterion: empty for a leaf, or the one draft of its sub-criteria.
    std::vector<std::vector<THierarchyDraft>> sub_;
};

} // namespace kelm
