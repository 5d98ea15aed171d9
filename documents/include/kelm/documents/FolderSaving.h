// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kelm
{

/// One file of a folder save: its name in the folder and its bytes.
struct TFolderFile {
    QString Name;
    QByteArray Bytes;
};

/// The operations of a folder save, in their order (see SaveFolder).
enum class TFolderSaveStep {
    Stage,    ///< a new file written under a temporary name
    SetAside, ///< a file to be replaced or removed renamed to a temporary name
    Commit,   ///< a new file given its name
    Remove,   ///< a set-aside file removed
};

/// Called before each operation with the name it is about; what it raises fails that
/// operation. Lets the tests make any step fail.
using TFolderSaveHook = std::function<void(TFolderSaveStep step, const QString& name)>;

/// Writes files into folder and removes its entries named in obsolete that are not among
/// them, all or nothing, so that a reader of the folder finds it as it was or as saved:
/// every file is written under a temporary name first, then the files they replace and the
/// obsolete ones are set aside under temporary names, then the new files take their names,
/// and only then are the set-aside files removed. A failure before the removal undoes what
/// was done and raises an error that gives the cause and says that the folder is as it was
/// (or, should the undoing fail too, what could not be put back). The folder must exist.
///
/// An entry that is a symbolic link is written through to the file it names, as every save
/// does; that file is replaced at once, and not put back by an undo.
void SaveFolder(const QString& folder, const std::vector<TFolderFile>& files,
                const QStringList& obsolete, const TFolderSaveHook& hook = {});

} // namespace kelm
