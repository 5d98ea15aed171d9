// SPDX-License-Identifier: MIT
#include "kelm/app/SaveFolders.h"
#include "kelm/app/WindowHabits.h"

#include "FileDialogs.h"

#include "kelm/data/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QToolTip>
#include <QWidget>

namespace kelm
{

namespace
{

// Keeps two things in the program's settings: the folder last saved to, one for each kind of save,
// and the list of recent sources. Both are checked against the disk when read, so a folder or
// source that has gone is not offered. In the list a trailing slash marks a hierarchy, which is a
// folder, and its absence a file.
QString KindKey(TSaveKind kind)
{
    switch (kind) {
    case TSaveKind::Matrix:
        return QStringLiteral("Folders/matrix");
    case TSaveKind::Hierarchy:
        return QStringLiteral("Folders/hierarchy");
    case TSaveKind::Export:
        return QStringLiteral("Folders/export");
    case TSaveKind::Picture:
        return QStringLiteral("Folders/picture");
    case TSaveKind::Report:
        return QStringLiteral("Folders/report");
    }
    return {};
}

QString WithoutSlash(QString path)
{
    // A lone "/" is left, so the root does not become an empty path; "a//" becomes "a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString ProposedFolder(TSaveKind kind)
{
    const QString last = ProgramSettings()->value(KindKey(kind)).toString();
    if (!last.isEmpty() && KindOf(last) == PathKind::Folder)
        return last;
    return DocumentsFolder();
}

void RememberSaved(TSaveKind kind, const QString& path)
{
    ProgramSettings()->setValue(KindKey(kind), ParentOf(AbsolutePath(WithoutSlash(path))));
}

QString SourceStem(const QString& path, bool hierarchy)
{
    const QFileInfo info(WithoutSlash(path));
    // A folder's name is kept whole, dots included: "v1.2" stays "v1.2", while the file
    // "cars.v2.csv" gives "cars.v2". With its slash left on, a folder would have an empty
    // fileName().
    return hierarchy ? info.fileName() : info.completeBaseName();
}

void TellWritten(QWidget& window, const QString& path)
{
    const QString text = QStringLiteral("Записан файл %1").arg(DisplayPath(path));
    window.setProperty("statusMessage", text);
    QToolTip::showText(window.mapToGlobal(QPoint(8, window.height() - 24)), text, &window, QRect(),
                       5000);
}

QStringList RecentSources()
{
    QStringList kept;
    for (const QString& entry :
         ProgramSettings()->value(QStringLiteral("Recent/sources")).toStringList()) {
        const bool hierarchy = entry.endsWith(QLatin1Char('/'));
        const PathKind kind = KindOf(hierarchy ? WithoutSlash(entry) : entry);
        // An entry counts only while its path is still of the kind its slash tells. The stored
        // list itself is not changed here.
        if (kind == (hierarchy ? PathKind::Folder : PathKind::File) && !kept.contains(entry))
            kept << entry;
    }
    return kept.mid(0, RecentCount);
}

void RememberSource(const QString& path, bool hierarchy)
{
    const QString entry =
        hierarchy ? WithoutSlash(AbsolutePath(path)) + QLatin1Char('/') : AbsolutePath(path);
    QStringList recent = RecentSources();
    // Removing the entry first moves a repeated source to the front instead of listing it twice.
    recent.removeAll(entry);
    recent.prepend(entry);
    // The list can be one longer than RecentCount after the prepend; the oldest entry then drops
    // out.
    ProgramSettings()->setValue(QStringLiteral("Recent/sources"), recent.mid(0, RecentCount));
}

} // namespace kelm
