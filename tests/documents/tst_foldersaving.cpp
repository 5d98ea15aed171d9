// SPDX-License-Identifier: MIT
#include "TestFiles.h"

#include "kelm/data/FileError.h"
#include "kelm/documents/FolderSaving.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include <unistd.h>

using kelm::TFolderSaveStep;

/// A folder save is all or nothing: whichever step fails, the folder is left as it was,
/// and the error says why and that nothing was written.
class TestFolderSaving : public QObject
{
    Q_OBJECT

private:
    /// Every entry of a folder, hidden ones included, with its bytes.
    static QMap<QString, QByteArray> Snapshot(const QString& folder)
    {
        // The map sorts by name, so two snapshots compare equal whatever order the directory
        // listing gave, and an extra or a missing entry makes them differ just as changed bytes
        // do.
        QMap<QString, QByteArray> entries;
        // Hidden entries are asked for explicitly: a leftover whose name starts with a dot would
        // otherwise pass unseen.
        for (const QString& name :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            entries.insert(name, kelm::test::ReadAll(folder + "/" + name));
        return entries;
    }

    /// A folder of three files, of which the save replaces one, renames one (writes
    /// "1 Новое" and removes "1 Старое") and leaves one alone but rewritten.
    static void WriteFolder(const QString& folder)
    {
        // Each file has its own text, so a swap of two files shows as clearly as old bytes where
        // new ones belong.
        kelm::test::WriteBytes(folder + "/0 Критерии.cry", "criteria, old");
        kelm::test::WriteBytes(folder + "/1 Старое.cry", "objects 1, old");
        kelm::test::WriteBytes(folder + "/2 Другое.cry", "objects 2, old");
    }
    // What the save is to leave in the folder. The order matters: the steps recorded in
    // savesEveryFileAndRemovesTheOldOnes follow it.
    static std::vector<kelm::TFolderFile> Files()
    {
        return {{"0 Критерии.cry", "criteria, new"},
                {"1 Новое.cry", "objects 1, new"},
                {"2 Другое.cry", "objects 2, new"}};
    }
    // The names the folder held before. "1 Старое.cry" is here but not in Files(), and that
    // difference is what makes it a file to remove.
    static QStringList Previous() { return {"0 Критерии.cry", "1 Старое.cry", "2 Другое.cry"}; }

private slots:
    // Saves over the prepared folder with a callback that notes each step, then checks both the
    // resulting bytes and the order in which the steps came.
    void savesEveryFileAndRemovesTheOldOnes()
    {
        QTemporaryDir dir;
        WriteFolder(dir.path());
        QStringList steps;
        // The callback gets the kind of step and the file name. Writing the kind as its number
        // gives entries such as "1 2 Другое.cry": set aside, file "2 Другое.cry".
        kelm::SaveFolder(dir.path(), Files(), Previous(),
                         [&](TFolderSaveStep step, const QString& name) {
                             steps << QString::number(int(step)) + " " + name;
                         });
        const QMap<QString, QByteArray> expected{{"0 Критерии.cry", "criteria, new"},
                                                 {"1 Новое.cry", "objects 1, new"},
                                                 {"2 Другое.cry", "objects 2, new"}};
        // Equality of the whole map also shows that no temporary or set-aside file is left. In the
        // list of steps below, replaced files are set aside in the order of Files() and the
        // dropped "1 Старое.cry" comes after them, and the removals keep that same order.
        QCOMPARE(Snapshot(dir.path()), expected);
        // Written, set aside (what exists: not the new name), given its name, removed.
        QCOMPARE(steps, (QStringList{"0 0 Критерии.cry", "0 1 Новое.cry", "0 2 Другое.cry",
                                     "1 0 Критерии.cry", "1 2 Другое.cry", "1 1 Старое.cry",
                                     "2 0 Критерии.cry", "2 1 Новое.cry", "2 2 Другое.cry",
                                     "3 0 Критерии.cry", "3 2 Другое.cry", "3 1 Старое.cry"}));
    }

    // Repeats the same save in a fresh folder for each position of the failure and compares the
    // folder before and after, so that undoing is tried from each point up to the last renaming.
    void aFailureAtAnyStepLeavesTheFolderAsItWas()
    {
        // Each step before the removals fails in turn, as a full disk or a lost permission
        // would make it.
        const int steps = 3 + 3 + 3;
        // Three files written, three set aside and three given their names make steps 0 to 8. With
        // failing = 4, for example, the throw comes at the second setting aside, when one old file
        // has already been moved.
        for (int failing = 0; failing < steps; ++failing) {
            QTemporaryDir dir;
            WriteFolder(dir.path());
            const QMap<QString, QByteArray> before = Snapshot(dir.path());
            int step = 0;
            QString message;
            try {
                kelm::SaveFolder(dir.path(), Files(), Previous(),
                                 [&](TFolderSaveStep, const QString& name) {
                                     // The counter goes up on each call whether or not it throws,
                                     // so exactly one step fails. A callback made after that would
                                     // find the counter past the chosen number.
                                     if (step++ == failing)
                                         throw kelm::TFileError("Cannot create file " + name,
                                                                "No space left on device");
                                 });
            } catch (const std::runtime_error& e) {
                // Stays empty when nothing is thrown, and then the startsWith check below fails,
                // so a save that swallowed the error would not pass.
                message = QString::fromUtf8(e.what());
            }
            const QString at = QStringLiteral("failing step %1").arg(failing);
            // QVERIFY2 instead of QCOMPARE, to have the number of the failing step in the report.
            QVERIFY2(Snapshot(dir.path()) == before, qPrintable(at));
            QVERIFY2(message.startsWith("Cannot create file ") &&
                         message.contains("(No space left on device).\n") &&
                         message.endsWith("Ничего не записано: папка осталась такой, какой была"),
                     qPrintable(at + ": " + message));
        }
    }

    // Here the failure comes from the file system itself and not from a callback, so the real
    // error path of the save is taken.
    void aFolderThatCannotBeWrittenIsLeftAlone()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into any folder");
        QTemporaryDir dir;
        WriteFolder(dir.path());
        const QMap<QString, QByteArray> before = Snapshot(dir.path());
        // Creating, renaming or deleting an entry needs write permission on the directory. Read
        // and execute stay, so the entries can still be listed and opened.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 kelm::SaveFolder(dir.path(), Files(), Previous()));
        // Write permission is given back so that QTemporaryDir can delete the files when it goes
        // out of scope.
        QVERIFY(QFile::setPermissions(dir.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(Snapshot(dir.path()), before);
    }

    // A failure in the last phase is reported differently: the new files already have their names,
    // so the message says that they were written and that the former ones could not be removed.
    void aRemovalThatFailsIsTold()
    {
        QTemporaryDir dir;
        WriteFolder(dir.path());
        QString message;
        try {
            kelm::SaveFolder(dir.path(), Files(), Previous(),
                             [](TFolderSaveStep step, const QString&) {
                                 // Steps of the other kinds pass, so writing, setting aside and
                                 // renaming are complete when the first removal throws.
                                 if (step == TFolderSaveStep::Remove)
                                     throw std::runtime_error("Input/output error");
                             });
        } catch (const std::runtime_error& e) {
            message = QString::fromUtf8(e.what());
        }
        QVERIFY2(message.startsWith("Файлы записаны, но не удалось удалить прежние"),
                 qPrintable(message));
        // The message has to name what stays behind, by the name a file carries while set aside,
        // so that the user can find it.
        QVERIFY2(message.contains(".kelm-old."), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestFolderSaving)
#include "tst_foldersaving.moc"
