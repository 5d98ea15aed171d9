// SPDX-License-Identifier: MIT
#include "kelm/model/Loading.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/PlatformErrors.h"
#include "kelm/data/Completion.h"
#include "kelm/data/FileError.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/model/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace kelm
{

namespace
{

/// The weights are sized from the number of entries and from the first object matrix, so a
/// matrix of another order would leave its priorities nowhere to go: the run stops before
/// anything is stored.
[[noreturn]] void RaiseWrongOrder(const QString& path, int order, int expected)
{
    // The three arguments are put in by one arg call, in a single pass, so a path that itself
    // contains "%2" is not filled in again.
    throw std::runtime_error(
        QStringLiteral("Matrix file %1 has order %2, expected %3")
            .arg(DisplayPath(path), FormatInt(order, 0), FormatInt(expected, 0))
            .toStdString());
}

/// Reads the matrix at the reader's held file into model (Stage Read), then completes and
/// analyses it.
void ReadMatrix(const TMatrixTextReader& reader, int order, TMatrixModel& model)
{
    // The stage moves to Read only after rows, goal and names are all in; an error in between
    // leaves it at Order. Both callers go on to CompleteAndAnalyse.
    reader.ReadMatrixRows(order, model.Fields);
    model.Goal = reader.ReadGoal(order);
    model.Names = reader.ReadNames(order);
    model.Stage = TMatrixStage::Read;
}

/// The priorities as the reports store them: rounded to doubles; zeros where the
/// decomposition did not converge.
std::vector<long double> StoredPriorities(const TMatrixAnalysis& analysis, int count)
{
    // Sized by count whether or not the analysis converged, so callers can index the result
    // without asking; a negative count gives an empty list.
    std::vector<long double> stored(size_t(std::max(count, 0)), 0.0L);
    if (!analysis.Converged)
        return stored;
    // The analysis must hold at least count priorities; the order checks made before the analysis
    // ensure it.
    for (int k = 0; k < count; ++k)
        stored[size_t(k)] = ToDouble(analysis.Priorities[size_t(k)]);
    return stored;
}

QString EntryName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A missing judgement is a NaN among the fields until CompleteAndAnalyse turns it into 0.
bool HasMissingField(const TReal2DArray& fields)
{
    for (const TReal1DArray& row : fields)
        for (const double field : row)
            if (std::isnan(field))
                return true;
    return false;
}

} // namespace

void CompleteAndAnalyse(TMatrixModel& model, const EigenSolver& solver, TMissingJudgements missing)
{
    // Completion works in place, so it gets a copy and Fields keeps what the file gave.
    model.Completed = model.Fields;
    // With a method given but no field missing, the matrix takes the ordinary path below, and
    // Known and Completion stay empty.
    if (missing && HasMissingField(model.Fields)) {
        model.Known = CompleteIncompleteMatrix(model.Completed, model.Order);
        // Only Fields is changed here. The NaN marks have done their work in the copy, and Known
        // now tells which judgements are missing.
        for (TReal1DArray& row : model.Fields)
            for (double& field : row)
                if (std::isnan(field))
                    field = 0;
        if (HasMissing(model.Known)) {
            try {
                model.Completion =
                    CompleteMissing(*missing, model.Completed, model.Known, model.Order);
            } catch (const TDisconnectedJudgements& e) {
                // The completion does not know which file it works on, so the error is raised
                // again with the path added.
                throw e.In(DisplayPath(model.Path).toStdString());
            }
            // Replaces the matrix whose missing pairs were unfilled, so the analysis below sees a
            // full one.
            model.Completed = model.Completion->Completed;
        } else {
            // Only lower cells were "?": they complete as empty ones.
            model.Known.clear();
        }
    } else {
        CompleteJudgementMatrix(model.Completed, model.Order);
    }
    // Set before the analysis, so that if AnalyseMatrix throws, the model still reports a usable
    // Completed.
    model.Stage = TMatrixStage::Completed;
    model.Analysis = AnalyseMatrix(model.Completed, model.Order, solver);
    model.Stage = TMatrixStage::Analysed;
}

TLoadError TLoadError::Current()
{
    TLoadError error;
    // Null outside a catch block, and rethrowing a null exception_ptr is undefined, so call this
    // only while an exception is being handled.
    error.Exception = std::current_exception();
    // Raised again only to sort it by type. bad_alloc comes first because it derives from
    // std::exception and has a message of its own. An exception of another type leaves Message
    // empty, but Exception still carries it.
    try {
        std::rethrow_exception(error.Exception);
    } catch (const std::bad_alloc&) {
        error.Message = QString::fromLatin1(MessageOf(PlatformError::OutOfMemory));
    } catch (const std::exception& e) {
        error.Message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return error;
}

TLoaded<TMatrixModel> LoadMatrix(const QString& path, const TNumberStyle& style,
                                 const EigenSolver& solver, bool knownRegular)
{
    TLoaded<TMatrixModel> loaded;
    TMatrixModel& model = loaded.Value;
    // Set before anything can fail in the reader, so a model with an error still says which file
    // it is for.
    model.Path = path;
    try {
        TMatrixTextReader reader(style.SeparatorByte());
        reader.LoadFile(path, knownRegular);
        // Each stage is set after its values are stored, so on an error Stage does not claim more
        // than the model holds.
        model.Order = reader.ReadOrder();
        model.Stage = TMatrixStage::Order;
        ReadMatrix(reader, model.Order, model);
        // No method for missing judgements is passed, so completion takes the ordinary path.
        CompleteAndAnalyse(model, solver);
    } catch (...) {
        loaded.Error = TLoadError::Current();
    }
    return loaded;
}

QString HierarchyFolderOf(const QString& path)
{
    // Made absolute first, so that a bare file name has a folder part to cut out below.
    const QString absolute = AbsolutePath(path);
    // A missing path must not stand for its parent folder (nor an empty one for "/").
    switch (KindOf(absolute)) {
    case PathKind::Missing:
        // Must not return: the case has no break and would run on into the folder case.
        RaiseCannotOpenMissing(absolute);
    case PathKind::Folder:
        return absolute.endsWith(QLatin1Char('/')) ? absolute : absolute + QLatin1Char('/');
    default: {
        // The cut keeps the slash: "/d/a.cry" gives "/d/", and "/a.cry" gives "/".
        const QString folder = absolute.left(absolute.lastIndexOf(QLatin1Char('/')) + 1);
        return folder.isEmpty() ? QStringLiteral("/") : folder;
    }
    }
}

QStringList HierarchyEntries(const QString& folder)
{
    // Listed by their bytes: a name that is not UTF-8 must neither drop out nor change.
    // The folder is named without its trailing separator, as the user would name it.
    const bool separated = folder.size() > 1 && folder.endsWith(QLatin1Char('/'));
    // The size test above keeps the root "/" whole, as chopping it would leave an empty name.
    QStringList names = ListFolder(separated ? folder.chopped(1) : folder);
    // Sorting by code units first gives names that differ only in case a fixed order, whatever
    // order the folder was listed in.
    std::sort(names.begin(), names.end());
    names = InNameOrder(names);
    QStringList paths;
    paths.reserve(names.size());
    // Plain joining, so folder must come with its trailing separator.
    for (const QString& name : names)
        paths.append(folder + name);
    return paths;
}

TLoaded<TDecisionTree> LoadHierarchy(const QString& path, const TNumberStyle& style,
                                     const EigenSolver& solver, TMissingJudgements missing)
{
    // Declared outside the try so that the handler can report it: empty if the path itself was
    // refused, set if only the listing failed.
    QString folder;
    QStringList entries;
    try {
        folder = HierarchyFolderOf(path);
        entries = HierarchyEntries(folder);
    } catch (...) {
        TLoaded<TDecisionTree> failed;
        failed.Value.Folder = folder;
        failed.Error = TLoadError::Current();
        return failed;
    }
    return LoadHierarchyEntries(folder, entries, style, solver, missing);
}

TLoaded<TDecisionTree> LoadHierarchyEntries(const QString& folder, const QStringList& entries,
                                            const TNumberStyle& style, const EigenSolver& solver,
                                            TMissingJudgements missing)
{
    TLoaded<TDecisionTree> loaded;
    TDecisionTree& tree = loaded.Value;
    tree.Folder = folder;
    // Stored before the test below, because Analysed counts them. With fewer than three entries
    // the result has no error and holds just the folder and its entries.
    tree.Entries = entries;
    if (!tree.Analysed())
        return loaded;

    const int entryCount = static_cast<int>(entries.size());
    // The first entry is the criteria matrix and each other entry stands for one criterion: four
    // entries make three criteria.
    const int criteria = entryCount - 1;
    int objects = 0;
    std::vector<long double> criteriaWeights(size_t(criteria), 0.0L);
    std::vector<std::vector<long double>> leafPriorities;
    leafPriorities.reserve(size_t(criteria));
    // Room for the children up front, so that adding one does not move the matrices already
    // loaded.
    tree.Root.Children.reserve(size_t(criteria));
    try {
        // One reader serves the whole folder, loading the files in turn; it accepts "?" only when
        // a method to complete them was given.
        TMatrixTextReader reader(style.SeparatorByte(), missing.has_value());
        for (int p = 0; p < entryCount; ++p) {
            // The node joins the tree before its file is opened, so the matrix that fails is in
            // the tree too, with its Stage showing how far it got.
            TTreeNode& node = p == 0 ? tree.Root : tree.Root.Children.emplace_back();
            node.Path = entries[p];
            node.File = EntryName(node.Path);
            node.Leaf = p > 0;
            if (p > 0) {
                // Entry p is judged under criterion p - 1. The root was handled at p = 0, so its
                // names and weights are ready here.
                node.Name = tree.Root.Matrix.Names.value(p - 1);
                node.LocalWeight = criteriaWeights[size_t(p - 1)];
                // The root's weight is 1, so one level below it the global weight equals the local
                // one.
                node.GlobalWeight = node.LocalWeight;
            }
            TMatrixModel& matrix = node.Matrix;
            matrix.Path = node.Path;

            reader.LoadFile(node.Path);
            const int n = reader.ReadOrder();
            matrix.Order = n;
            matrix.Stage = TMatrixStage::Order;
            // Orders are checked before the rows are read, so a wrong order is reported ahead of
            // any error in the rows.
            if (p == 0 && n != criteria)
                RaiseWrongOrder(node.Path, n, criteria);
            if (p >= 2 && n != objects)
                RaiseWrongOrder(node.Path, n, objects);
            // The first objects matrix sets the order that those from p = 2 on must match.
            if (p == 1)
                objects = n;
            ReadMatrix(reader, n, matrix);
            if (p == 0) {
                tree.Goal = matrix.Goal;
                // The root has no parent to name it, so its own goal does.
                node.Name = matrix.Goal;
            }
            if (p == 1)
                tree.Objects = matrix.Names;
            CompleteAndAnalyse(matrix, solver, missing);
            // A criteria matrix that did not converge gives zero weights, and the loading goes on.
            if (p == 0)
                criteriaWeights = StoredPriorities(matrix.Analysis, criteria);
            else
                leafPriorities.push_back(StoredPriorities(matrix.Analysis, objects));
        }

        // Turns the lists around: leafPriorities has one list per criterion, LocalPriorities one
        // row per object.
        tree.LocalPriorities.assign(size_t(objects), std::vector<long double>(size_t(criteria)));
        tree.LeafWeights.resize(size_t(criteria));
        for (int c = 0; c < criteria; ++c) {
            for (int i = 0; i < objects; ++i)
                tree.LocalPriorities[size_t(i)][size_t(c)] = leafPriorities[size_t(c)][size_t(i)];
            tree.LeafWeights[size_t(c)] = tree.Root.Children[size_t(c)].GlobalWeight;
        }
        // With weights 0.75 and 0.25, an object with local priorities 0.5 and 0.25 gets 0.375 +
        // 0.0625 = 0.4375.
        tree.Overall = Synthesise(tree.LocalPriorities, tree.LeafWeights);
        // Called for the error it raises on a non-finite value; the result is not needed. It comes
        // before the ranking, so such values are not sorted.
        for (const long double priority : tree.Overall)
            Finite(priority);
        tree.Ranking = RankOrder(tree.Overall);
    } catch (...) {
        // The tree is returned along with the error, holding what was loaded up to that point.
        loaded.Error = TLoadError::Current();
    }
    return loaded;
}

} // namespace kelm
