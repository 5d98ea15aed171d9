// SPDX-License-Identifier: MIT
#include "FileDialogs.h"

#include "kelm/data/FileError.h"
#include "kelm/data/NativePath.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>

namespace kelm
{

namespace
{

// Runs file dialogs and finds the entry on disk that an answer stands for, also where the name's
// bytes are not UTF-8 and Qt's text has lost them. RealEntryPath walks the answer from the root
// and asks MatchingEntry about each component that does not exist as written. ChosenPath and
// TFileDialog both rely on it: the first to return the path, the second to accept a name that Qt
// refuses. PresetDialog handles the opposite direction, starting a dialog at a path Qt cannot
// enter. The class here is a helper that the dialog owns, so its reference to the dialog stays
// valid.
class TDialogTidier : public QObject
{
public:
    TDialogTidier(QFileDialog& dialog, bool clearSelection)
        : QObject(&dialog), dialog_(dialog), clearSelection_(clearSelection)
    {
        dialog.installEventFilter(this);
        connect(&dialog, &QDialog::finished, this, &TDialogTidier::HidePopups);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show && clearSelection_) {
            for (QAbstractItemView* view : dialog_.findChildren<QAbstractItemView*>()) {
                if (QItemSelectionModel* selection = view->selectionModel())
                    selection->clear();
            }
        }
        // A dialog can be hidden without finished being emitted, so the popups are closed here as
        // well.
        if (watched == &dialog_ && event->type() == QEvent::Hide)
            HidePopups();
        return QObject::eventFilter(watched, event);
    }

private:
    void HidePopups()
    {
        for (QCompleter* completer : dialog_.findChildren<QCompleter*>()) {
            if (QAbstractItemView* popup = completer->popup(); popup && popup->isVisible())
                popup->hide();
        }
    }

    QFileDialog& dialog_;
    bool clearSelection_;
};

/// Whether anything stands at the path, a broken symbolic link included.
bool Present(const QString& path)
{
    struct stat info {
    };
    // Any failure counts as absent, a folder that may not be searched included.
    return ::lstat(EncodePath(path).constData(), &info) == 0;
}

/// The entry of the folder that the component of a dialog's answer stands for; an empty
/// string when there is none. A folder that cannot be listed offers none: the answer stays
/// as written, and opening it tells the system's reason.
QString MatchingEntry(const QString& folder, const QString& component)
{
    QStringList names;
    try {
        names = ListFolder(folder);
    } catch (const TFileError&) {
        return {};
    }
    if (names.contains(component))
        return component;
    // The lowest bytes first, whatever order the file system lists them in.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return EncodePath(a) < EncodePath(b); });
    for (const QString& name : std::as_const(names)) {
        // Two readings are compared, the bytes decoded as UTF-8 and the text of DisplayPath. Names
        // ending in the bytes FE and FF both decode to U+FFFD at that place; after the sort the
        // one with FE is returned.
        if (QString::fromUtf8(EncodePath(name)) == component || DisplayPath(name) == component)
            return name;
    }
    return {};
}

} // namespace

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString RealEntryPath(const QString& answer)
{
    // An answer that exists is returned untouched, even a relative one; only the others are made
    // absolute and walked.
    if (answer.isEmpty() || Present(answer))
        return answer;
    const QString absolute = AbsolutePath(answer);
    const QStringList components = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    bool matching = true;
    for (const QString& component : components) {
        const QString written = path + QLatin1Char('/') + component;
        // Once a component has no match, the flag stays false and the rest is appended without
        // asking the disk: nothing can stand below a missing folder. For a new file in an existing
        // folder, only the last component ends this way.
        if (matching && !Present(written)) {
            const QString entry =
                MatchingEntry(path.isEmpty() ? QStringLiteral("/") : path, component);
            matching = !entry.isEmpty();
            path += QLatin1Char('/') + (matching ? entry : component);
        } else {
            path = written;
        }
    }
    // The split dropped empty parts, so a closing slash is put back here; the root alone has no
    // components and gets its only slash here too.
    if (path.isEmpty() || (absolute.endsWith(QLatin1Char('/')) && absolute.size() > 1))
        path += QLatin1Char('/');
    return path;
}

void PresetDialog(QFileDialog& dialog, const QString& folder, const QString& name)
{
    QString start = AbsolutePath(folder);
    QString rest;
    // A path that changes when its bytes are decoded as UTF-8 is one Qt cannot enter. Each turn
    // moves the last component to the front of rest: for /home/B/c with B undecodable, rest
    // becomes "c/", then "B/c/", and the dialog starts in /home with "B/c/" before the name. The
    // size test ends the loop at the root.
    while (start.size() > 1 && QString::fromUtf8(EncodePath(start)) != start) {
        rest = start.mid(start.lastIndexOf(QLatin1Char('/')) + 1) + QLatin1Char('/') + rest;
        start = ParentOf(start);
    }
    dialog.setDirectory(start);
    if (!name.isEmpty())
        dialog.selectFile(rest + name);
}

std::optional<QString> ChosenPath(const QFileDialog& dialog)
{
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return RealEntryPath(files.constFirst());
}

std::optional<QString> RunFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ChosenPath(dialog);
}

std::optional<QString> TFileDialog::EntryThroughBytes() const
{
    const QStringList files = selectedFiles();
    // What Qt finds it handles itself, the overwrite question included.
    if (files.size() != 1 || QFileInfo::exists(files.constFirst()))
        return std::nullopt;
    const QString entry = RealEntryPath(files.constFirst());
    const PathKind kind = KindOf(entry);
    // A dialog for folders takes only a folder here, and one in any other mode only a file; the
    // rest is left to Qt.
    if (fileMode() == Directory ? kind != PathKind::Folder : kind != PathKind::File)
        return std::nullopt;
    return entry;
}

void TFileDialog::accept()
{
    const std::optional<QString> entry = EntryThroughBytes();
    if (!entry) {
        QFileDialog::accept();
        return;
    }
    if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite)) {
        // Qt's own question, in the language Qt speaks to the user.
        const QString question =
            QCoreApplication::translate("QFileDialog",
                                        "%1 already exists.\nDo you want to replace it?")
                .arg(DisplayPath(entry->mid(entry->lastIndexOf(QLatin1Char('/')) + 1)));
        // Anything but Yes returns with the dialog still open, so that another name can be given.
        if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // QFileDialog::accept would look the name up again and refuse it, so its base is called
    // directly. The answer in selectedFiles is still Qt's text; ChosenPath turns it into the entry
    // afterwards.
    QDialog::accept();
}

void TFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // The flag keeps a dialog shown again from being connected twice. Where the widgets are not
    // found, nothing is connected and the next show tries again.
    if (watching_ || !edit || !buttons)
        return;
    watching_ = true;
    // Qt disables the button for a name it cannot find; connected after Qt's own check,
    // this enables it again where the name stands for an entry through its bytes.
    connect(edit, &QLineEdit::textChanged, this, [this, buttons] {
        QPushButton* button = buttons->button(acceptMode() == AcceptOpen ? QDialogButtonBox::Open
                                                                         : QDialogButtonBox::Save);
        if (button && !button->isEnabled() && EntryThroughBytes())
            button->setEnabled(true);
    });
}

void TidyFileDialog(QFileDialog& dialog, bool clearSelection)
{
    new TDialogTidier(dialog, clearSelection);
}

} // namespace kelm
