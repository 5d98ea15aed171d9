// SPDX-License-Identifier: MIT
#include "kelm/documents/HierarchyDraft.h"

#include "kelm/data/NativePath.h"
#include "kelm/model/Loading.h"

#include <stdexcept>

#include <sys/stat.h>

namespace kelm
{

namespace
{

/// Creates the folder and any missing folder above it, by their bytes. A failure is left to
/// the writing of the first file, which tells it with its reason.
void MakeFolders(const QString& folder)
{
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
    SetObjectCount(objects);
    SetCriteriaCount(criteria);
}

void THierarchyDraft::SetCriteriaCount(int count)
{
    criteria_.SetOrder(count);
    objectMatrices_.resize(size_t(count), TJudgementMatrix(ObjectCount()));
}

void THierarchyDraft::SetObjectCount(int count)
{
    while (objects_.size() < count)
        objects_.append(QString());
    while (objects_.size() > count)
        objects_.removeLast();
    for (TJudgementMatrix& matrix : objectMatrices_)
        matrix.SetOrder(count);
}

void THierarchyDraft::RenameCriterion(int criterion, const QString& name)
{
    criteria_.SetName(criterion, name);
}

void THierarchyDraft::RenameObject(int object, const QString& name)
{
    objects_[object] = name;
}

QString THierarchyDraft::EntryName(int entry) const
{
    // Zero-padded numbers sort as numbers under a comparison of text.
    const int width = int(QString::number(CriteriaCount()).size());
    const QString number = QStringLiteral("%1").arg(entry, width, 10, QLatin1Char('0'));
    if (entry == 0)
        return number + QStringLiteral(" Критерии.cry");
    return number + QLatin1Char(' ') + FileNamePart(Criteria().value(entry - 1), entry) +
           QStringLiteral(".cry");
}

QStringList THierarchyDraft::EntryNames() const
{
    QStringList names;
    for (int entry = 0; entry < EntryCount(); ++entry)
        names << EntryName(entry);
    return names;
}

TJudgementMatrix THierarchyDraft::EntryMatrix(int entry) const
{
    if (entry == 0)
        return criteria_;
    TJudgementMatrix matrix = objectMatrices_[size_t(entry - 1)];
    matrix.SetGoal(Criteria().value(entry - 1));
    for (int object = 0; object < ObjectCount(); ++object)
        matrix.SetName(object, objects_[object]);
    return matrix;
}

void THierarchyDraft::SetJudgements(int entry, const TJudgementMatrix& matrix)
{
    TJudgementMatrix& target = entry == 0 ? criteria_ : objectMatrices_[size_t(entry - 1)];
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
    for (int entry = 0; entry < EntryCount(); ++entry) {
        const TJudgementMatrix& matrix =
            entry == 0 ? criteria_ : objectMatrices_[size_t(entry - 1)];
        if (matrix.BreaksReciprocalRules())
            entries.push_back(entry);
    }
    return entries;
}

bool THierarchyDraft::CanWriteAsInFiles() const
{
    for (const int entry : EntriesBreakingRules()) {
        if (!(entry == 0 ? criteria_ : objectMatrices_[size_t(entry - 1)]).KeepsFields())
            return false;
    }
    return true;
}

void THierarchyDraft::Normalise()
{
    criteria_.Normalise();
    for (TJudgementMatrix& matrix : objectMatrices_)
        matrix.Normalise();
}

THierarchyDraft THierarchyDraft::ReadFolder(const QString& path, QChar separator)
{
    const TDecisionTree tree = LoadHierarchy(path, TNumberStyle(separator)).Get();
    if (!tree.Analysed())
        throw std::runtime_error(
            QStringLiteral("Папка %1 - не иерархия: в ней нет трёх файлов матриц")
                .arg(DisplayPath(tree.Folder))
                .toStdString());
    const TMatrixModel& criteria = tree.Root.Matrix;
    const int objects = int(tree.Objects.size());
    THierarchyDraft draft(criteria.Order, objects);
    draft.SetGoal(tree.Goal);
    for (int k = 0; k < criteria.Order; ++k)
        draft.RenameCriterion(k, criteria.Names.value(k));
    for (int k = 0; k < objects; ++k)
        draft.RenameObject(k, tree.Objects.value(k));
    // Each matrix as its file has it: the cells are written back so until they are edited.
    const auto judged = [](const TMatrixModel& model) {
        TJudgementMatrix matrix(model.Completed, model.Order, {}, {});
        matrix.KeepFields(model.Fields);
        return matrix;
    };
    draft.SetJudgements(0, judged(criteria));
    for (size_t k = 0; k < tree.Root.Children.size(); ++k)
        draft.SetJudgements(int(k) + 1, judged(tree.Root.Children[k].Matrix));
    return draft;
}

std::optional<TSaveRefusal> THierarchyDraft::WriteFolder(const QString& folder, QChar separator,
                                                         const QStringList& previous,
                                                         const TFolderSaveHook& hook) const
{
    std::vector<TFolderFile> files;
    for (int entry = 0; entry < EntryCount(); ++entry) {
        const std::variant<QByteArray, TSaveRefusal> encoded =
            EncodeJudgements(EntryMatrix(entry), separator);
        if (const auto* refusal = std::get_if<TSaveRefusal>(&encoded)) {
            TSaveRefusal named = *refusal;
            named.Message = EntryName(entry) + QStringLiteral(": ") + named.Message;
            return named;
        }
        files.push_back({EntryName(entry), std::get<QByteArray>(encoded)});
    }
    MakeFolders(folder);
    SaveFolder(folder, files, previous, hook);
    return std::nullopt;
}

} // namespace kelm
