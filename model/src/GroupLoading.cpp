// SPDX-License-Identifier: MIT
#include "kelm/model/GroupLoading.h"

#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberFormat.h"

#include <algorithm>
#include <stdexcept>

namespace kelm
{

namespace
{

/// Deeper folders than this are taken for a loop of symbolic links.
constexpr int MaxDepth = 16;

// The text goes out as UTF-8, which TLoadError::Current reads back as UTF-8, so Cyrillic messages
// and paths survive the trip through std::runtime_error.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString EntryName(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path; "a/b.cry" gives
    // "b.cry".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The suffix alone does not decide: a folder named "x.cry" is a node to descend into, not a
// matrix.
bool IsMatrixEntry(const QString& path)
{
    return path.endsWith(QLatin1String(".cry"), Qt::CaseInsensitive) &&
           KindOf(path) != PathKind::Folder;
}

// Walks one member's folder depth first, appending matrices to member_.Nodes. A node is appended
// before its children, so indices follow tree order. Folder 0.cry, 1.cry, 2/ with 0.cry, 1.cry,
// 2.cry inside 2/ gives nodes 0 to 4: the root's Children are {1, 2} and those of node 2 are {3,
// 4}.
class MemberReader
{
public:
    MemberReader(TGroupMember& member, const TNumberStyle& style) : member_(member), style_(style)
    {
    }

    /// Reads the folder's node (and those under it) into member_.Nodes; returns its index.
    int ReadFolder(const QString& folder, const QString& relative, const QStringList& nodePath,
                   int depth)
    {
        // Checked before the folder is listed, so a loop of links ends here. The member's own
        // folder has depth 0; depth 16 is still read and 17 is refused.
        if (depth > MaxDepth)
            Fail(QStringLiteral("Папка %1 вложена глубже %2 уровней")
                     .arg(DisplayPath(folder), FormatInt(MaxDepth, 0)));
        // HierarchyEntries joins folder and name directly, so folder must end with "/";
        // LoadGroupMember and the recursive call below both pass it that way.
        QStringList entries = HierarchyEntries(folder);
        const bool tree = std::any_of(entries.begin(), entries.end(), [](const QString& e) {
            return KindOf(e) == PathKind::Folder;
        });
        // Stray files are dropped only where there is a sub-folder. In a flat folder each entry
        // counts, so another file there is read as a matrix and changes the number of children.
        if (tree) {
            QStringList kept;
            for (const QString& entry : entries)
                if (KindOf(entry) == PathKind::Folder || IsMatrixEntry(entry))
                    kept.append(entry);
            entries = kept;
        }
        // The member's own folder needs a matrix and two children, a nested one a matrix and one
        // child. This also makes entries.front() valid below.
        if (entries.size() < (depth == 0 ? 3 : 2))
            Fail(QStringLiteral("В папке %1 нет матрицы и её элементов").arg(DisplayPath(folder)));
        if (KindOf(entries.front()) == PathKind::Folder)
            Fail(QStringLiteral("Первый элемент папки %1 должен быть файлом матрицы")
                     .arg(DisplayPath(entries.front())));

        // Taken before the append, so it is the position the node is about to get.
        const int index = int(member_.Nodes.size());
        member_.Nodes.push_back(LoadMemberMatrix(entries.front(), style_));
        TMemberMatrix& node = member_.Nodes.back();
        node.File = relative + EntryName(entries.front());
        node.NodePath = nodePath;
        const int children = int(entries.size()) - 1;
        // The node's matrix compares its children, one row for each: four entries leave three
        // children, so the order must be 3.
        if (node.Order != children)
            Fail(QStringLiteral("Matrix file %1 has order %2, expected %3")
                     .arg(DisplayPath(entries.front()), FormatInt(node.Order, 0),
                          FormatInt(children, 0)));
        // A copy, because the loop appends to member_.Nodes and a reallocation leaves the
        // reference node dangling. From here on the node is reached by index only.
        const QStringList names = node.Names;
        std::vector<int> childIndices(std::size_t(children), -1);
        for (int k = 0; k < children; ++k) {
            const QString& entry = entries[k + 1];
            const QStringList childPath = nodePath + QStringList{names.value(k)};
            if (KindOf(entry) == PathKind::Folder) {
                // The sub-folder's own matrix stands for this child, and the returned index links
                // to it. The relative path grows with a trailing "/", so File reads like
                // "2/0.cry".
                childIndices[std::size_t(k)] = ReadFolder(
                    entry + QLatin1Char('/'), relative + EntryName(entry) + QLatin1Char('/'),
                    childPath, depth + 1);
                continue;
            }
            const int child = int(member_.Nodes.size());
            member_.Nodes.push_back(LoadMemberMatrix(entry, style_));
            TMemberMatrix& leaf = member_.Nodes.back();
            leaf.File = relative + EntryName(entry);
            leaf.NodePath = childPath;
            leaf.Children.assign(std::size_t(leaf.Order), -1);
            // The first leaf met fixes the order and the object names for the whole member.
            // leafOrder_ belongs to the reader, not to this call, so leaves in other sub-folders
            // are held to the same order. Later leaves' names are not compared here.
            if (leafOrder_ < 0) {
                leafOrder_ = leaf.Order;
                member_.Objects = leaf.Names;
            } else if (leaf.Order != leafOrder_) {
                Fail(QStringLiteral("Matrix file %1 has order %2, expected %3")
                         .arg(DisplayPath(entry), FormatInt(leaf.Order, 0),
                              FormatInt(leafOrder_, 0)));
            }
            childIndices[std::size_t(k)] = child;
        }
        // Written last and through the index, since the appends above may have moved the node.
        // Until then it holds the -1 entries set by LoadMemberMatrix.
        member_.Nodes[std::size_t(index)].Children = std::move(childIndices);
        return index;
    }

private:
    // Both references belong to the caller, so the reader must not outlive the member it fills or
    // the style.
    TGroupMember& member_;
    const TNumberStyle& style_;
    // Negative until the first leaf has been read.
    int leafOrder_ = -1;
};

QString NodeLabel(const TMemberMatrix& node)
{
    // File is empty for a member that is a single matrix file, which then has no entry name to
    // quote.
    return node.File.isEmpty() ? QStringLiteral("матрице") : QStringLiteral("«%1»").arg(node.File);
}

} // namespace

bool TMemberMatrix::Leaf() const
{
    // An empty list counts as a leaf too. ReadFolder gives a judging node an index for each child,
    // so a single non-negative entry is enough to tell the two kinds apart.
    return std::all_of(Children.begin(), Children.end(), [](int c) { return c < 0; });
}

TMemberMatrix LoadMemberMatrix(const QString& path, const TNumberStyle& style)
{
    // The last argument makes the reader accept "?" fields.
    const TMatrixFile file = ReadMatrixFile(path, style.SeparatorByte(), true);
    TMemberMatrix matrix;
    matrix.Path = path;
    matrix.Order = file.Order;
    if (file.Order < 1)
        Fail(QStringLiteral("Matrix order must be at least 1"));
    matrix.Goal = file.Goal;
    matrix.Names = file.Names;
    // Completed in place: the call fills the copy and returns the mask of the judgements that are
    // known.
    matrix.Completed = file.RawMatrix;
    matrix.Known = CompleteIncompleteMatrix(matrix.Completed, matrix.Order);
    // Only known pairs are tested, as a missing one is 0 in Completed and would be refused
    // wrongly. Writing the test as !(x > 0) also catches a NaN. The message counts rows and
    // columns from 1.
    for (int i = 0; i < matrix.Order; ++i)
        for (int j = 0; j < matrix.Order; ++j)
            if (matrix.Known[std::size_t(i)][std::size_t(j)] &&
                !(matrix.Completed[std::size_t(i)][std::size_t(j)] > 0))
                Fail(QStringLiteral("Суждение %1-%2 в %3 не положительно")
                         .arg(FormatInt(i + 1, 0), FormatInt(j + 1, 0), DisplayPath(path)));
    // Correct as it stands for a leaf or a lone matrix file; ReadFolder replaces it for a node
    // with children.
    matrix.Children.assign(std::size_t(matrix.Order), -1);
    return matrix;
}

TGroupMember LoadGroupMember(const QString& path, const TNumberStyle& style)
{
    TGroupMember member;
    member.Path = path;
    // Whatever is not a folder goes to the matrix reader, a missing path included, so its errors
    // are the reader's. File stays empty for such a member.
    if (KindOf(path) != PathKind::Folder) {
        member.Nodes.push_back(LoadMemberMatrix(path, style));
        member.Goal = member.Nodes.front().Goal;
        member.Objects = member.Nodes.front().Names;
        return member;
    }
    member.Folder = true;
    const QString folder = HierarchyFolderOf(path);
    // Fills Nodes and, from the first leaf, Objects. The relative path starts empty, so that File
    // can be compared between members kept in different folders.
    MemberReader(member, style).ReadFolder(folder, QString(), {}, 0);
    member.Goal = member.Nodes.front().Goal;
    return member;
}

std::optional<QString> StructureDifference(const TGroupMember& first, const TGroupMember& other)
{
    // The checks run from coarse to fine, and the first mismatch is the one reported. Judgements,
    // known or missing, are not part of the structure.
    if (first.Folder != other.Folder)
        return QStringLiteral("одно из них — файл матрицы, другое — папка");
    if (first.Nodes.size() != other.Nodes.size())
        return QStringLiteral("в них %1 и %2 матриц")
            .arg(FormatInt(int(first.Nodes.size()), 0), FormatInt(int(other.Nodes.size()), 0));
    // Equal node counts, checked above, make k valid in both members. Both lists are in tree
    // order, so the same position means the same place in the tree.
    for (std::size_t k = 0; k < first.Nodes.size(); ++k) {
        const TMemberMatrix& a = first.Nodes[k];
        const TMemberMatrix& b = other.Nodes[k];
        // Two members that are single files both have an empty File here, so their file names may
        // differ.
        if (a.File != b.File)
            return QStringLiteral("матрица %1 названа «%2» и «%3»")
                .arg(FormatInt(int(k) + 1, 0), a.File, b.File);
        if (a.Order != b.Order)
            return QStringLiteral("порядок в %1: %2 и %3")
                .arg(NodeLabel(a), FormatInt(a.Order, 0), FormatInt(b.Order, 0));
        if (a.Children != b.Children)
            return QStringLiteral("под %1 разные узлы").arg(NodeLabel(a));
        if (a.Goal != b.Goal)
            return QStringLiteral("цель в %1: «%2» и «%3»").arg(NodeLabel(a), a.Goal, b.Goal);
        // The orders are equal by now, so one bound serves both lists; value() gives an empty
        // string where a name is absent.
        for (int i = 0; i < a.Order; ++i)
            if (a.Names.value(i) != b.Names.value(i))
                return QStringLiteral("элемент %1 в %2: «%3» и «%4»")
                    .arg(FormatInt(i + 1, 0), NodeLabel(a), a.Names.value(i), b.Names.value(i));
    }
    return std::nullopt;
}

} // namespace kelm
