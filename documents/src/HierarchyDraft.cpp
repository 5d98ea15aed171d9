// SPDX-License-Identifier: MIT
#include "kelm/documents/HierarchyDraft.h"

#include "kelm/data/NativePath.h"
#include "kelm/model/Loading.h"
#include "kelm/model/TreeLoading.h"

#include <algorithm>
#include <utility>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace kelm
{

namespace
{

/// Creates the folder and any missing folder above it, by their bytes. A failure is left to
/// the writing of the first file, which tells it with its reason.
void MakeFolders(const QString& folder)
{
    // The search starts at 1 so that the leading slash is no part of its own: "/a/b" makes "/a",
    // then "/a/b". A folder that already exists makes mkdir fail, and that is passed over like any
    // other failure here.
    const QByteArray path = EncodePath(AbsolutePath(folder));
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (!part.isEmpty())
            ::mkdir(part.constData(), 0777);
        if (slash < 0)
            break;
    }
}

/// A criterion's name as part of a file name: characters that no file name may hold
/// become "_", and a name left empty becomes "Критерий k".
QString FileNamePart(const QString& name, int criterion)
{
    // "a/b: c?" becomes "a_b_ c_". The cut to 100 characters comes last, so it counts what is left
    // after the spaces and leading dots are gone.
    QString part;
    for (const QChar c : name) {
        const bool forbidden = c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c);
        part += forbidden ? QLatin1Char('_') : c;
    }
    part = part.trimmed();
    // Leading dots would hide the file; the part stays short enough for any file system.
    while (part.startsWith(QLatin1Char('.')))
        part.remove(0, 1);
    part.truncate(100);
    return part.isEmpty() ? QStringLiteral("Критерий %1").arg(criterion) : part;
}

} // namespace

THierarchyDraft::THierarchyDraft(int criteria, int objects) : criteria_(criteria)
{
    // Objects come first, so that the matrices SetCriteriaCount makes start at the right order
    // instead of being grown afterwards.
    SetObjectCount(objects);
    SetCriteriaCount(criteria);
}

// Keeps criteria_, objectMatrices_ and sub_ parallel: index k means the same criterion in all
// three. Fewer criteria drop the last ones with everything below them; a new one starts as a leaf
// with a matrix of ones. In sub_ an empty inner vector marks a leaf, and a criterion with
// sub-criteria holds one draft there.
void THierarchyDraft::SetCriteriaCount(int count)
{
    criteria_.SetOrder(count);
    objectMatrices_.resize(size_t(count), TJudgementMatrix(ObjectCount()));
    sub_.resize(size_t(count));
}

// Each nested draft has its own copy of the object list, so the count has to reach the whole tree,
// or matrices in different nodes would compare different numbers of objects.
void THierarchyDraft::SetObjectCount(int count)
{
    while (objects_.size() < count)
        objects_.append(QString());
    while (objects_.size() > count)
        objects_.removeLast();
    for (TJudgementMatrix& matrix : objectMatrices_)
        matrix.SetOrder(count);
    for (std::vector<THierarchyDraft>& node : sub_)
        for (THierarchyDraft& draft : node)
            draft.SetObjectCount(count);
}

// Sets the count and fills the criteria that this adds from an earlier state of the draft. Going
// from 5 criteria to 3 and back to 5 takes criteria 3 and 4 (from zero) out of earlier, with their
// judgements and sub-criteria; criteria 0 to 2 stay as they are now.
void THierarchyDraft::RestoreCriteria(int count, const THierarchyDraft& earlier)
{
    // Taken before the count changes, because it marks where the restored criteria begin.
    const int old = CriteriaCount();
    criteria_.RestoreOrder(count, earlier.criteria_);
    objectMatrices_.resize(size_t(count), TJudgementMatrix(ObjectCount()));
    sub_.resize(size_t(count));
    for (int k = old; k < std::min(count, earlier.CriteriaCount()); ++k) {
        objectMatrices_[size_t(k)] = earlier.objectMatrices_[size_t(k)];
        // The objects may have changed since earlier was taken: the restored matrix is cut to the
        // present count, or filled up with ones.
        objectMatrices_[size_t(k)].SetOrder(ObjectCount());
        sub_[size_t(k)] = earlier.sub_[size_t(k)];
        // The restored nodes carry the object list of their time, so both its length and its names
        // are brought in line with the present one.
        for (THierarchyDraft& draft : sub_[size_t(k)]) {
            draft.SetObjectCount(ObjectCount());
            for (int object = 0; object < ObjectCount(); ++object)
                draft.RenameObject(object, objects_[object]);
        }
    }
}

// SetObjectCount resizes the whole tree first; RestoreObjectsFrom then only fills in the objects
// from old on and relies on every nested draft having its final count.
void THierarchyDraft::RestoreObjects(int count, const THierarchyDraft& earlier)
{
    const int old = ObjectCount();
    SetObjectCount(count);
    RestoreObjectsFrom(old, earlier);
}

void THierarchyDraft::RestoreObjectsFrom(int old, const THierarchyDraft& earlier)
{
    const int count = ObjectCount();
    for (int object = old; object < std::min(count, earlier.ObjectCount()); ++object)
        objects_[object] = earlier.objects_[object];
    // The criteria both drafts have are the same ones: counts drop items from the end.
    for (size_t k = 0; k < size_t(std::min(CriteriaCount(), earlier.CriteriaCount())); ++k) {
        if (sub_[k].empty() && earlier.sub_[k].empty()) {
            // RestoreOrder takes from earlier only what lies beyond the matrix's present order,
            // and SetObjectCount has already grown it. With 4 objects cut to 2 and set to 4 again,
            // the matrix must go back to 2 first, or nothing would be restored.
            objectMatrices_[k].SetOrder(old);
            objectMatrices_[k].RestoreOrder(count, earlier.objectMatrices_[k]);
        } else if (!sub_[k].empty() && !earlier.sub_[k].empty()) {
            // A criterion that is a leaf in one draft and a node in the other matches neither
            // branch: its new objects keep the judgements of 1 that SetObjectCount gave them.
            sub_[k].front().RestoreObjectsFrom(old, earlier.sub_[k].front());
        }
    }
}

bool THierarchyDraft::operator==(const THierarchyDraft& other) const = default;

// A node's goal is the name of the criterion it splits, so both change together. EntryRole shows
// that goal as the criterion's name.
void THierarchyDraft::RenameCriterion(int criterion, const QString& name)
{
    criteria_.SetName(criterion, name);
    for (THierarchyDraft& node : sub_[size_t(criterion)])
        node.SetGoal(name);
}

void THierarchyDraft::RenameObject(int object, const QString& name)
{
    objects_[object] = name;
    for (std::vector<THierarchyDraft>& node : sub_)
        for (THierarchyDraft& draft : node)
            draft.RenameObject(object, name);
}

// Counts the files of the draft: one for its own criteria matrix, one for each leaf, and all those
// of a nested node. Three criteria, the second split into two leaves, give 1 + 1 + 3 + 1 = 6.
int THierarchyDraft::EntryCount() const
{
    int count = 1;
    for (const std::vector<THierarchyDraft>& node : sub_)
        count += node.empty() ? 1 : node.front().EntryCount();
    return count;
}

// criterion counts from 1. The width follows the number of criteria, so the third of 12 starts
// with "03" and the third of 9 with "3": going from 9 to 10 criteria renames the files of all the
// others.
QString THierarchyDraft::NodeFolderName(int criterion) const
{
    // Zero-padded numbers sort as numbers under a comparison of text.
    const int width = int(QString::number(CriteriaCount()).size());
    return QStringLiteral("%1").arg(criterion, width, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           FileNamePart(Criteria().value(criterion - 1), criterion);
}

// Finds the draft that holds an entry. Entries are numbered depth first: a draft's own criteria
// matrix, then its criteria in order, a node taking as many numbers as its EntryCount. On return
// local is 0 for the owner's criteria matrix, or the criterion counted from 1. The folder names
// passed on the way are appended to prefix, which the caller hands over empty.
const THierarchyDraft& THierarchyDraft::EntryOwner(int entry, int& local, QString& prefix) const
{
    local = 0;
    if (entry <= 0)
        return *this;
    int offset = 1;
    for (int k = 1; k <= CriteriaCount(); ++k) {
        const std::vector<THierarchyDraft>& node = sub_[size_t(k - 1)];
        const int size = node.empty() ? 1 : node.front().EntryCount();
        // With three criteria, the second split in two, entry 4 passes criterion 1 (offset becomes
        // 2) and falls in criterion 2, as 4 < 2 + 3. The node is then asked for its entry 4 - 2 =
        // 2, its second leaf.
        if (entry < offset + size) {
            if (node.empty()) {
                local = k;
                return *this;
            }
            prefix += NodeFolderName(k) + QLatin1Char('/');
            return node.front().EntryOwner(entry - offset, local, prefix);
        }
        offset += size;
    }
    local = entry; // past the end: the caller's range check fails on it
    return *this;
}

THierarchyDraft& THierarchyDraft::EntryOwner(int entry, int& local)
{
    QString prefix;
    // The cast is sound because this object is not const here and the owner found is this draft or
    // one nested in it.
    return const_cast<THierarchyDraft&>(std::as_const(*this).EntryOwner(entry, local, prefix));
}

QString THierarchyDraft::EntryName(int entry) const
{
    int local = 0;
    QString prefix;
    const THierarchyDraft& owner = EntryOwner(entry, local, prefix);
    if (local == 0) {
        // The zeros are as wide as the owner's numbers, not the root's, so the criteria file sorts
        // ahead of "1" or "01" in its own folder.
        const int width = int(QString::number(owner.CriteriaCount()).size());
        return prefix + QString(width, QLatin1Char('0')) + QStringLiteral(" Критерии.cry");
    }
    return prefix + owner.NodeFolderName(local) + QStringLiteral(".cry");
}

QString THierarchyDraft::EntryRole(int entry) const
{
    int local = 0;
    QString prefix;
    const THierarchyDraft& owner = EntryOwner(entry, local, prefix);
    if (local != 0)
        return QStringLiteral("объекты по критерию %1").arg(owner.Criteria().value(local - 1));
    // Both the root's and a node's criteria matrix have local 0; the address of the owner tells
    // them apart.
    if (&owner == this)
        return QStringLiteral("критерии относительно цели");
    return QStringLiteral("подкритерии критерия %1").arg(owner.Goal());
}

QStringList THierarchyDraft::EntryNames() const
{
    QStringList names;
    for (int entry = 0; entry < EntryCount(); ++entry)
        names << EntryName(entry);
    return names;
}

// Returns a copy with the goal and object names filled in. Those stored in objectMatrices_ are not
// kept up to date by renaming; the criteria names and objects_ are what counts.
TJudgementMatrix THierarchyDraft::EntryMatrix(int entry) const
{
    int local = 0;
    QString prefix;
    // local numbers the owner's criteria, not its entries: a node before it has several.
    const THierarchyDraft& owner = EntryOwner(entry, local, prefix);
    if (local == 0)
        return owner.criteria_;
    TJudgementMatrix matrix = owner.objectMatrices_.at(size_t(local - 1));
    matrix.SetGoal(owner.Criteria().value(local - 1));
    for (int object = 0; object < owner.ObjectCount(); ++object)
        matrix.SetName(object, owner.objects_[object]);
    return matrix;
}

// Takes over the judgements alone. The goal and names stay those of the draft, and a matrix of
// another order is cut or filled up with ones to fit. An entry past the end throws at the range
// check of at().
void THierarchyDraft::SetJudgements(int entry, const TJudgementMatrix& matrix)
{
    int local = 0;
    THierarchyDraft& owner = EntryOwner(entry, local);
    TJudgementMatrix& target =
        local == 0 ? owner.criteria_ : owner.objectMatrices_.at(size_t(local - 1));
    // Worked out on a copy, since the target's order, goal and names are still read before it is
    // replaced.
    TJudgementMatrix judged = matrix;
    judged.SetOrder(target.Order());
    judged.SetGoal(target.Goal());
    for (int item = 0; item < target.Order(); ++item)
        judged.SetName(item, target.Names().value(item));
    target = std::move(judged);
}

std::vector<int> THierarchyDraft::EntriesBreakingRules() const
{
    std::vector<int> entries;
    for (int entry = 0; entry < EntryCount(); ++entry)
        if (EntryMatrix(entry).BreaksReciprocalRules())
            entries.push_back(entry);
    return entries;
}

// A matrix that breaks the reciprocal rules can be written as it was read only while it still
// keeps fields of its file. One such matrix without kept fields makes the answer false; with no
// broken matrix it is true.
bool THierarchyDraft::CanWriteAsInFiles() const
{
    for (const int entry : EntriesBreakingRules()) {
        if (!EntryMatrix(entry).KeepsFields())
            return false;
    }
    return true;
}

void THierarchyDraft::Normalise()
{
    criteria_.Normalise();
    for (TJudgementMatrix& matrix : objectMatrices_)
        matrix.Normalise();
    for (std::vector<THierarchyDraft>& node : sub_)
        for (THierarchyDraft& draft : node)
            draft.Normalise();
}

THierarchyDraft& THierarchyDraft::Holder(const std::vector<int>& path, int& index)
{
    return const_cast<THierarchyDraft&>(std::as_const(*this).Holder(path, index));
}

// Walks a path of indices counted from zero and returns the draft holding its last criterion,
// whose place goes to index. For {1, 0} it enters the node of criterion 1 and sets index to 0. An
// empty path, an index out of range or a leaf before the last step throws std::out_of_range.
const THierarchyDraft& THierarchyDraft::Holder(const std::vector<int>& path, int& index) const
{
    if (path.empty())
        throw std::out_of_range("criterion path");
    const THierarchyDraft* draft = this;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const std::vector<THierarchyDraft>& node = draft->sub_.at(size_t(path[i]));
        if (node.empty())
            throw std::out_of_range("criterion path");
        draft = &node.front();
    }
    index = path.back();
    if (index < 0 || index >= draft->CriteriaCount())
        throw std::out_of_range("criterion path");
    return *draft;
}

bool THierarchyDraft::HasSubCriteria(const std::vector<int>& path) const
{
    int k = 0;
    return !Holder(path, k).sub_[size_t(k)].empty();
}

const THierarchyDraft& THierarchyDraft::SubCriteria(const std::vector<int>& path) const
{
    int k = 0;
    // For a leaf the inner vector is empty, so at(0) throws std::out_of_range.
    return Holder(path, k).sub_[size_t(k)].at(0);
}

QStringList THierarchyDraft::CriteriaAt(const std::vector<int>& path) const
{
    // The empty path stands for the root and is answered here, since Holder refuses it. A leaf
    // gives an empty list.
    if (path.empty())
        return Criteria();
    return HasSubCriteria(path) ? SubCriteria(path).Criteria() : QStringList();
}

// Adds an unnamed sub-criterion to a node, or turns a leaf into a node of two. A node already at
// MaxOrder is left unchanged.
void THierarchyDraft::AddSubCriterion(const std::vector<int>& path)
{
    int k = 0;
    THierarchyDraft& holder = Holder(path, k);
    std::vector<THierarchyDraft>& node = holder.sub_[size_t(k)];
    if (!node.empty()) {
        THierarchyDraft& draft = node.front();
        if (draft.CriteriaCount() < TJudgementMatrix::MaxOrder)
            draft.SetCriteriaCount(draft.CriteriaCount() + 1);
        return;
    }
    // The criterion's own judgement of the objects moves to its first sub-criterion.
    THierarchyDraft draft(2, holder.ObjectCount());
    // The first sub-criterion inherits the leaf's name and its judgements of the objects; the
    // second has no name and a matrix of ones.
    draft.SetGoal(holder.Criteria().value(k));
    draft.criteria_.SetName(0, holder.Criteria().value(k));
    draft.objects_ = holder.objects_;
    draft.objectMatrices_[0] = holder.objectMatrices_[size_t(k)];
    // The judgements now live in the node, so the criterion's own matrix goes back to ones. It
    // keeps its place, as objectMatrices_ has one matrix per criterion, split or not.
    holder.objectMatrices_[size_t(k)] = TJudgementMatrix(holder.ObjectCount());
    node.push_back(std::move(draft));
}

void THierarchyDraft::RemoveCriterion(const std::vector<int>& path)
{
    int k = 0;
    THierarchyDraft& holder = Holder(path, k);
    const int n = holder.CriteriaCount();
    // The root keeps at least two criteria and a node at least one; a call that would go below
    // that does nothing.
    if (n <= 1 || (&holder == this && n <= 2))
        return;
    // The matrix without row and column k; the other judgements stay.
    const TJudgementMatrix& old = holder.criteria_;
    TReal2DArray cells;
    QStringList names;
    // With n = 3 and k = 1, rows and columns 0 and 2 remain, so the judgement at (0, 2) moves to
    // (0, 1).
    for (int i = 0; i < n; ++i) {
        if (i == k)
            continue;
        TReal1DArray row;
        for (int j = 0; j < n; ++j)
            if (j != k)
                row.push_back(old.Value(i, j));
        cells.push_back(std::move(row));
        names << old.Names().value(i);
    }
    holder.criteria_ = TJudgementMatrix(std::move(cells), n - 1, old.Goal(), names);
    // Erased at the same index as in sub_, so that both stay parallel to the smaller criteria
    // matrix.
    holder.objectMatrices_.erase(holder.objectMatrices_.begin() + k);
    holder.sub_.erase(holder.sub_.begin() + k);
    // A lone sub-criterion that is itself split stays a node, because its judgements do not fit in
    // a single matrix.
    if (&holder == this || holder.CriteriaCount() != 1 || !holder.sub_.front().empty())
        return;
    // A node of one leaf is that leaf.
    std::vector<int> parentPath(path.begin(), path.end() - 1);
    // The holder is not the root, so path has at least two steps and parentPath is not empty; it
    // leads to the criterion whose node is the holder.
    int j = 0;
    THierarchyDraft& parent = Holder(parentPath, j);
    // Copied out first: clearing the parent's node destroys the draft that holder refers to, which
    // must not be used after that. The parent criterion keeps its own name.
    TJudgementMatrix leaf = holder.objectMatrices_.front();
    parent.sub_[size_t(j)].clear();
    parent.objectMatrices_[size_t(j)] = std::move(leaf);
}

void THierarchyDraft::RenameCriterion(const std::vector<int>& path, const QString& name)
{
    int k = 0;
    Holder(path, k).RenameCriterion(k, name);
}

// A draft without sub-criteria has depth 2, and each level of sub-criteria adds one; the deepest
// branch decides.
int THierarchyDraft::Depth() const
{
    int depth = 2;
    for (const std::vector<THierarchyDraft>& node : sub_)
        for (const THierarchyDraft& draft : node)
            depth = std::max(depth, draft.Depth() + 1);
    return depth;
}

THierarchyDraft THierarchyDraft::ReadFolder(const QString& path, const TNumberStyle& style)
{
    // A folder with sub-folders is a tree: read by the tree's rules, each node a draft.
    const bool tree = HoldsSubfolder(path);
    const TDecisionTree loaded =
        tree ? LoadTree(path, style).Get() : LoadHierarchy(path, style).Get();
    // The check applies to a flat folder alone: a folder with sub-folders has been read as a tree.
    if (!tree && !loaded.Analysed())
        throw std::runtime_error(
            QStringLiteral("Папка %1 - не иерархия: в ней нет трёх файлов матриц")
                .arg(DisplayPath(loaded.Folder))
                .toStdString());
    return FromNode(loaded.Root, loaded.Objects);
}

// Builds the draft of one node and calls itself for child nodes, handing the same object names
// down so that the object lists agree throughout.
THierarchyDraft THierarchyDraft::FromNode(const TTreeNode& node, const QStringList& objectNames)
{
    const TMatrixModel& criteria = node.Matrix;
    const int objects = int(objectNames.size());
    THierarchyDraft draft(criteria.Order, objects);
    draft.SetGoal(criteria.Goal);
    for (int k = 0; k < criteria.Order; ++k)
        draft.RenameCriterion(k, criteria.Names.value(k));
    for (int k = 0; k < objects; ++k)
        draft.RenameObject(k, objectNames.value(k));
    // Each matrix as its file has it: the cells are written back so until they are edited.
    const auto judged = [](const TMatrixModel& model) {
        // Goal and names are left empty because SetJudgements replaces them with the draft's own.
        TJudgementMatrix matrix(model.Completed, model.Order, {}, {});
        matrix.KeepFields(model.Fields);
        return matrix;
    };
    draft.SetJudgements(0, judged(criteria));
    for (size_t k = 0; k < node.Children.size(); ++k) {
        const TTreeNode& child = node.Children[k];
        if (child.Leaf) {
            draft.SetJudgements(int(k) + 1, judged(child.Matrix));
            continue;
        }
        THierarchyDraft sub = FromNode(child, objectNames);
        // The goal comes from the parent's criterion name, whatever the child's own matrix says,
        // so that the two agree as RenameCriterion keeps them.
        sub.SetGoal(draft.Criteria().value(int(k)));
        draft.sub_[k].push_back(std::move(sub));
    }
    return draft;
}

// Encodes every matrix before touching the disk, so a refusal returns with nothing written and
// names the entry at fault. A failed save throws from SaveFolder instead; nullopt means that all
// was saved.
std::optional<TSaveRefusal> THierarchyDraft::WriteFolder(const QString& folder,
                                                         const TNumberStyle& style,
                                                         const QStringList& previous,
                                                         const TFolderSaveHook& hook) const
{
    std::vector<TFolderFile> files;
    for (int entry = 0; entry < EntryCount(); ++entry) {
        const std::variant<QByteArray, TSaveRefusal> encoded =
            EncodeJudgements(EntryMatrix(entry), style);
        if (const auto* refusal = std::get_if<TSaveRefusal>(&encoded)) {
            TSaveRefusal named = *refusal;
            named.Message = EntryName(entry) + QStringLiteral(": ") + named.Message;
            return named;
        }
        files.push_back({EntryName(entry), std::get<QByteArray>(encoded)});
    }
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    MakeFolders(folder);
    // Each node has a criteria file in its own folder, so this list ends up with every sub-folder
    // in use. They must exist before SaveFolder, which puts its temporary files in them.
    QStringList folders;
    for (const TFolderFile& file : files) {
        const qsizetype slash = file.Name.lastIndexOf(QLatin1Char('/'));
        if (slash > 0 && !folders.contains(file.Name.left(slash))) {
            folders << file.Name.left(slash);
            MakeFolders(prefix + folders.back());
        }
    }
    // previous holds the file names of the last save; those no longer among files are removed,
    // such as the ones left by a renamed criterion.
    SaveFolder(folder, files, previous, hook);
    // The sub-folders of criteria that have no sub-criteria any more, once emptied.
    for (const QString& name : previous) {
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        // Goes from the innermost folder outwards: "2 A/1 B/0 C.cry" tries "2 A/1 B", then "2 A".
        // rmdir removes only empty folders, so one with other files stays. The bound of 0 ends the
        // loop, as left(-1) would return the whole string again.
        for (QString sub = name.left(std::max<qsizetype>(slash, 0)); !sub.isEmpty();
             sub = sub.left(std::max<qsizetype>(sub.lastIndexOf(QLatin1Char('/')), 0)))
            if (!folders.contains(sub))
                ::rmdir(EncodePath(prefix + sub).constData());
    }
    return std::nullopt;
}

} // namespace kelm
