// SPDX-License-Identifier: MIT
#include "kelm/documents/FolderSaving.h"

#include "kelm/data/FileError.h"
#include "kelm/data/FileWriter.h"
#include "kelm/data/NativePath.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm
{

namespace
{

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// A message with the system's reason beside it, as a failed step tells it.
QString WithReason(const QString& message, const QString& reason)
{
    return reason.isEmpty() ? message : message + QStringLiteral(" (") + reason + QLatin1Char(')');
}

QString Describe(const std::exception& error)
{
    const auto* file = dynamic_cast<const TFileError*>(&error);
    return WithReason(QString::fromUtf8(error.what()), file ? file->Reason() : QString());
}

/// Renames from to to unless to exists (the name was free when it was picked, but another
/// process may take it). Returns 0 or the errno.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a name nobody holds now is taken.
    struct stat info;
    if (::lstat(to.constData(), &info) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

/// One file set aside: where it stood and where it waits.
struct TAside {
    QString Name;
    QByteArray Original;
    QByteArray Waiting;
};

class TFolderSave
{
public:
    TFolderSave(const QString& folder, const TFolderSaveHook& hook)
        : prefix_(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')),
          hook_(hook), random_(std::random_device{}())
    {
    }

    void Run(const std::vector<TFolderFile>& files, const QStringList& obsolete)
    {
        // 1. Every new file under a temporary name: a failure changes nothing.
        for (const TFolderFile& file : files) {
            Step(TFolderSaveStep::Stage, file.Name);
            staged_.push_back(std::make_unique<TStagedFile>(prefix_ + file.Name, file.Bytes));
        }
        // 2. What the new files replace, and what the save removes, out of the way.
        QStringList aside;
        for (const TFolderFile& file : files)
            aside << file.Name;
        for (const QString& name : obsolete) {
            if (!aside.contains(name))
                aside << name;
        }
        for (const QString& name : aside)
            SetAside(name);
        // 3. The new files under their names.
        for (size_t k = 0; k < staged_.size(); ++k) {
            Step(TFolderSaveStep::Commit, files[k].Name);
            staged_[k]->Commit();
            committed_.push_back(EncodePath(prefix_ + files[k].Name));
        }
    }

    /// Removes the set-aside files: the folder is as saved. The names of those left behind.
    QStringList Finish()
    {
        QStringList left;
        for (const TAside& aside : aside_) {
            const QString name = DecodePath(aside.Waiting.mid(aside.Waiting.lastIndexOf('/') + 1));
            try {
                Step(TFolderSaveStep::Remove, aside.Name);
                if (::unlink(aside.Waiting.constData()) != 0)
                    left << WithReason(DisplayPath(name), Reason(errno));
            } catch (const std::exception& e) {
                left << WithReason(DisplayPath(name), Describe(e));
            }
        }
        return left;
    }

    /// Puts back what was done; the names of the files that could not be put back.
    QStringList Undo()
    {
        QStringList failed;
        staged_.clear(); // the temporary files not committed go with them
        // A committed file whose name held no file before is removed; the others are
        // overwritten by the file set aside for that name.
        for (const QByteArray& name : committed_) {
            bool replaced = false;
            for (const TAside& aside : aside_)
                replaced = replaced || aside.Original == name;
            if (!replaced && ::unlink(name.constData()) != 0 && errno != ENOENT)
                failed << DisplayPath(DecodePath(name));
        }
        for (const TAside& aside : aside_) {
            if (::rename(aside.Waiting.constData(), aside.Original.constData()) != 0)
                failed << WithReason(DisplayPath(DecodePath(aside.Original)), Reason(errno));
        }
        return failed;
    }

private:
    void Step(TFolderSaveStep step, const QString& name)
    {
        if (hook_)
            hook_(step, name);
    }

    /// Renames the regular file of that name, if there is one, to a free temporary name.
    void SetAside(const QString& name)
    {
        const QByteArray original = EncodePath(prefix_ + name);
        struct stat info;
        if (::lstat(original.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            return;
        Step(TFolderSaveStep::SetAside, name);
        static const char letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2);
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            // Short, so that it fits wherever the file's own name fits.
            QByteArray waiting = EncodePath(prefix_) + ".kelm-old.";
            for (int k = 0; k < 8; ++k)
                waiting += letters[pick(random_)];
            error = RenameNoReplace(original, waiting);
            if (error == 0) {
                aside_.push_back({name, original, waiting});
                return;
            }
        }
        throw TFileError(
            QStringLiteral("Cannot create file %1").arg(DisplayPath(AbsolutePath(prefix_ + name))),
            Reason(error));
    }

    QString prefix_;
    const TFolderSaveHook& hook_;
    std::mt19937 random_;
    std::vector<std::unique_ptr<TStagedFile>> staged_;
    std::vector<TAside> aside_;
    std::vector<QByteArray> committed_;
};

} // namespace

void SaveFolder(const QString& folder, const std::vector<TFolderFile>& files,
                const QStringList& obsolete, const TFolderSaveHook& hook)
{
    TFolderSave save(folder, hook);
    try {
        save.Run(files, obsolete);
    } catch (const std::exception& e) {
        const QString cause = Describe(e);
        const QStringList lost = save.Undo();
        if (lost.isEmpty())
            throw std::runtime_error(
                (cause + QStringLiteral(".\nНичего не записано: папка осталась такой, какой была"))
                    .toStdString());
        throw std::runtime_error(
            (cause + QStringLiteral(".\nЗапись отменена, но вернуть на место не удалось: ") +
             lost.join(QStringLiteral(", ")))
                .toStdString());
    }
    const QStringList left = save.Finish();
    if (!left.isEmpty())
        throw std::runtime_error(
            (QStringLiteral("Файлы записаны, но не удалось удалить прежние, отложенные под "
                            "временными именами: ") +
             left.join(QStringLiteral(", ")))
                .toStdString());
}

} // namespace kelm
