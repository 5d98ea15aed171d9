// SPDX-License-Identifier: MIT
#pragma once

// One rule for where every new save is proposed, the names proposed, the word said once a
// file is written, and the sources opened lately.

#include <QString>
#include <QStringList>

class QWidget;

namespace kelm
{

/// What a save writes; each kind remembers its own last folder.
enum class TSaveKind { Matrix, Hierarchy, Export, Picture, Report };

/// The folder a save of the kind proposes: the one the last save of the kind went to, while
/// it exists, else the user's documents folder. Never the program's own folder: in an install
/// for every user the user may not write there.
QString ProposedFolder(TSaveKind kind);
/// Remembers the folder of a file (or, for a hierarchy, the parent of the folder) just saved.
void RememberSaved(TSaveKind kind, const QString& path);

/// The name a source gives what is saved from it: a matrix file's name without its suffix
/// ("Supplier" for Supplier.cry), a hierarchy folder's name ("Car" for …/Car/).
QString SourceStem(const QString& path, bool hierarchy);

/// Says in the window, briefly and without a dialog, that a file was written. The text is
/// kept in the window's "statusMessage" property for a test to read.
void TellWritten(QWidget& window, const QString& path);

/// The sources (matrix files and hierarchy folders, hierarchy ones ending in "/") opened
/// lately, the latest first, at most RecentCount; those that no longer exist left out.
inline constexpr int RecentCount = 8;
QStringList RecentSources();
void RememberSource(const QString& path, bool hierarchy);

} // namespace kelm
