// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/Priorities.h"
#include "kelm/model/MatrixModel.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/model/Tree.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kelm
{

/// The error that ended a load: the exception as raised (so that a front end shows it as
/// it would have shown it unwinding), and its message.
struct TLoadError {
    std::exception_ptr Exception;
    QString Message;

    /// The exception being handled, taken inside a catch block.
    static TLoadError Current();
    [[noreturn]] void Raise() const { std::rethrow_exception(Exception); }
};

/// A loaded value together with the error that stopped its loading, if one did. On an
/// error the value holds everything loaded and analysed before it; each matrix says how far
/// it got (TMatrixStage).
template <typename T> struct TLoaded {
    T Value;
    std::optional<TLoadError> Error;

    bool Ok() const { return !Error; }
    /// The value; the error raised again if there was one.
    const T& Get() const&
    {
        if (Error)
            Error->Raise();
        return Value;
    }
    T Get() &&
    {
        if (Error)
            Error->Raise();
        return std::move(Value);
    }
};

/// How a loading treats a missing judgement (the field "    ?"): none refuses it as any other
/// field that is no number (the specified commands do); a method accepts it and completes
/// the matrix by that method, after checking that the known judgements connect its items
/// (TDisconnectedJudgements, naming the file).
using TMissingJudgements = std::optional<TMissingMethod>;

/// Completes a matrix read (Stage Read) from its Fields into Completed and analyses it. With
/// missing judgements accepted and present, the fields missing are 0 in Fields, Known and
/// Completion are set, and Completed is the completion.
void CompleteAndAnalyse(TMatrixModel& model, const EigenSolver& solver = AlglibEigenSolver,
                        TMissingJudgements missing = {});

/// Reads a matrix file with the style's decimal separator, completes it and analyses it,
/// with the errors of the Matrix command. knownRegular: a folder listing told that the path
/// is a regular file, so it is not looked at before it is opened.
TLoaded<TMatrixModel> LoadMatrix(const QString& path, const TNumberStyle& style,
                                 const EigenSolver& solver = AlglibEigenSolver,
                                 bool knownRegular = false);

/// The folder a hierarchy path stands for, absolute, with its trailing separator: a folder
/// itself, or the folder of any other entry. Nothing at the path raises "Cannot open file
/// <path>".
QString HierarchyFolderOf(const QString& path);

/// Entry names of a folder (as listed by their bytes) in the hierarchy's order: without
/// regard to case, the way the user's locale compares them.
QStringList InNameOrder(QStringList names);
/// The same order for names as listed, in any order: the position of each name in it. The
/// names sorted by their code units first, so that names that differ only in case always
/// come in the same order. The names are distinct, as a folder's are.
std::vector<size_t> NameOrder(const QStringList& names, const QLocale& locale = QLocale::system());
std::vector<size_t> NameOrder(std::span<const QStringView> names,
                              const QLocale& locale = QLocale::system());

/// Every entry of the folder but "." and "..": hidden ones, sub-folders, symbolic links
/// (also broken ones) and special files alike, as full paths in name order. A folder that
/// cannot be listed raises TFileError "Cannot open file <folder>".
QStringList HierarchyEntries(const QString& folder);

/// The two-level hierarchy of the folder that path stands for (HierarchyFolderOf): every
/// entry in name order, the first the criteria matrix and each further one the objects
/// under the criterion of its position. A folder of fewer than three entries is not read.
/// Errors are the Hierarchy command's, at the same point: the matrices before it are in
/// the tree.
/// missing: see TMissingJudgements (the command refuses them).
TLoaded<TDecisionTree> LoadHierarchy(const QString& path, const TNumberStyle& style,
                                     const EigenSolver& solver = AlglibEigenSolver,
                                     TMissingJudgements missing = {});

/// The same over a list of entries already made (the folder of a previous run, read again).
TLoaded<TDecisionTree> LoadHierarchyEntries(const QString& folder, const QStringList& entries,
                                            const TNumberStyle& style,
                                            const EigenSolver& solver = AlglibEigenSolver,
                                            TMissingJudgements missing = {});

} // namespace kelm
