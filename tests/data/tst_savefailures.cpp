// SPDX-License-Identifier: MIT
// Saving: a file is replaced whole or not at all. Wherever writing fails, the error is
// "Cannot create file <path>" with the system's reason, an existing file of that name keeps
// its bytes, and no scratch file stays behind.
#include "Bounded.h"

#include "kelm/data/FileError.h"
#include "kelm/data/FileWriter.h"
#include "kelm/reports/Commands.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelm;
using namespace kelm::test;

namespace
{

/// Enough lines that writing them takes more than one block.
QStringList LongPane()
{
    QStringList lines;
    for (int k = 0; k < 2000; ++k)
        lines << QStringLiteral("  0.178  0.070  0.751  строка %1").arg(k);
    return lines;
}

QString SaveError(const QString& path)
{
    const std::optional<QString> error = RunCommand([&] {
        SaveResults(path, {QStringLiteral("A"), QString(), QStringLiteral("B")});
    });
    return error.value_or(QString());
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The message and the reason of a failed SaveBytes; empty where it saved.
struct SaveFailure {
    QString Message;
    QString Reason;
};
SaveFailure SaveBytesFailure(const QString& path, const QByteArray& bytes)
{
    try {
        SaveBytes(path, bytes);
    } catch (const TFileError& error) {
        return {QString::fromStdString(error.what()), error.Reason()};
    }
    return {};
}

/// Every entry of a folder, hidden ones included: no scratch file may stay behind.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool IsCharacterDevice(const char* path)
{
    struct stat info {
    };
    return ::stat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace

class SaveFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    // Every test has a folder of its own: one that a test leaves locked cannot fail the next.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() { dir_.reset(); }
    void missingFolder();
    void targetIsFolder();
    void deviceFull();
    void fileSizeLimitMidWrite();
    void permission();
    void writableFileInLockedFolder();
    void cliFileSizeLimit();
    void fullDisk();
    void longNames_data();
    void longNames();
    void replacement();
    void cliOutputFailure();
    void characterOutsideWindows1251();

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void SaveFailuresTest::missingFolder()
{
    const QString path = Path("missing/out AHP.rtf");
    QCOMPARE(SaveError(path), QStringLiteral("Cannot create file %1.").arg(path));
    QVERIFY(!QFileInfo::exists(Path("missing")));
}

void SaveFailuresTest::targetIsFolder()
{
    QVERIFY(QDir().mkpath(Path("folder AHP.rtf")));
    QCOMPARE(SaveError(Path("folder AHP.rtf")),
             QStringLiteral("Cannot create file %1.").arg(Path("folder AHP.rtf")));
    QVERIFY(QFileInfo(Path("folder AHP.rtf")).isDir());
}

void SaveFailuresTest::deviceFull()
{
    // A device is written in place: every write fails with "no space left".
    QCOMPARE(SaveError(QStringLiteral("/dev/full")),
             QStringLiteral("Cannot create file /dev/full."));
}

void SaveFailuresTest::fileSizeLimitMidWrite()
{
    // The disk filling up while the file is written: a file-size limit lets the first block
    // through and fails the rest (with the signal ignored, write reports EFBIG).
    const QString path = Path("Supplier AHP.rtf");
    WriteBytes(path, "old report\r\n");
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::optional<QString> error = RunCommand([&] { SaveResults(path, LongPane()); });
    const SaveFailure failure = SaveBytesFailure(path, QByteArray(20000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(error.value_or(QString()), QStringLiteral("Cannot create file %1.").arg(path));
    QCOMPARE(failure.Reason, QStringLiteral("File too large"));
    QCOMPARE(Contents(path), QByteArray("old report\r\n"));
    QCOMPARE(Entries(dir_->path()), QStringList({"Supplier AHP.rtf"}));
}

void SaveFailuresTest::cliFileSizeLimit()
{
    // kelm-cli under ulimit -f: the limit's signal would kill it halfway through the scratch
    // file; it reports the failure instead, removes the scratch file and keeps the old one.
    const QString plain = Path("plain.txt");
    QByteArray text = "1\n    1\nЦель\n";
    while (text.size() < 64 * 1024)
        text += "Длинное имя объекта, которое занимает место\n";
    WriteBytes(plain, text);
    const QString out = Path("out/Supplier.cry");
    WriteBytes(out, "old matrix");
    QProcess process;
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limited{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limited);
    });
    process.start(QStringLiteral(KELM_CLI_PATH), {"encode", plain, out});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().endsWith(
        QStringLiteral("Cannot create file %1.\n").arg(out).toUtf8()));
    QCOMPARE(Contents(out), QByteArray("old matrix"));
    QCOMPARE(Entries(Path("out")), QStringList({"Supplier.cry"}));
}

void SaveFailuresTest::fullDisk()
{
    // A small file system filled up while the new file is written (a tmpfs mounted in a
    // namespace of its own, which an ordinary user may make where the kernel allows it).
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare is not installed");
    const QString plain = Path("plain.txt");
    QByteArray text = "1\n    1\nЦель\n";
    while (text.size() < 256 * 1024)
        text += "Длинное имя объекта, которое занимает место\n";
    WriteBytes(plain, text);
    WriteBytes(Path("small.txt"), "1\n    1\nЦель\nА\n");
    QVERIFY(QDir().mkpath(Path("disk")));
    // Inside: the old file, the disk filled to 64 KiB of its 128, then the save of 256 KiB.
    const QString script = QStringLiteral(
        "set -e; mount -t tmpfs -o size=128k tmpfs \"$1\"/disk\n"
        "\"$2\" encode \"$1\"/small.txt \"$1\"/disk/Supplier.cry\n"
        "cp \"$1\"/disk/Supplier.cry \"$1\"/old.cry\n"
        "head -c 65536 /dev/zero > \"$1\"/disk/filler\n"
        "set +e; \"$2\" encode \"$1\"/plain.txt \"$1\"/disk/Supplier.cry 2>\"$1\"/err\n"
        "echo \"status $?\"; ls -A \"$1\"/disk; cmp -s \"$1\"/old.cry \"$1\"/disk/Supplier.cry "
        "&& echo kept\n");
    QProcess process;
    process.start(unshare, {"-rm", "sh", "-c", script, "sh", dir_->path(), KELM_CLI_PATH});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    if (!out.startsWith("status"))
        QSKIP(qPrintable("no tmpfs in a namespace of its own here: " +
                         QString::fromLocal8Bit(process.readAllStandardError())));
    QCOMPARE(out, QByteArray("status 1\nSupplier.cry\nfiller\nkept\n"));
    // The system's reason, then the message as the last line.
    QCOMPARE(ReadAll(Path("err")),
             QStringLiteral("kelm-cli: %1: %2\nCannot create file %1.\n")
                 .arg(Path("disk/Supplier.cry"), QString::fromLocal8Bit(strerror(ENOSPC)))
                 .toUtf8());
}

void SaveFailuresTest::permission()
{
    if (geteuid() == 0)
        QSKIP("running as root: permission bits do not stop root from writing, and a "
              "read-only mount needs privileges a test does not have");
    QVERIFY(QDir().mkpath(Path("locked")));
    const QString path = Path("locked/Supplier AHP.rtf");
    WriteBytes(path, "old report\r\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString error = SaveError(path);
    QFile::setPermissions(Path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(error, QStringLiteral("Cannot create file %1.").arg(path));
    QCOMPARE(Contents(path), QByteArray("old report\r\n"));
}

void SaveFailuresTest::writableFileInLockedFolder()
{
    // No scratch file can be made in a folder the user may not write to: a file there is
    // not written in place (a failure halfway would leave it cut short), the save is
    // refused with the reason. Root is not held back by permission bits, so the save runs in
    // a child that takes an unprivileged user's identity.
    QVERIFY(QDir().mkpath(Path("locked")));
    const QString path = Path("locked/Supplier AHP.rtf");
    WriteBytes(path, "old report\r\n");
    QFile::setPermissions(dir_->path(), QFile::permissions(dir_->path()) | QFileDevice::ExeOther);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther);
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const SaveFailure failure = SaveBytesFailure(path, "A\r\n\r\nB\r\n");
        if (failure.Message.isEmpty())
            _exit(1);
        _exit(failure.Message == QStringLiteral("Cannot create file %1").arg(path) &&
                      failure.Reason == QStringLiteral("Permission denied")
                  ? 0
                  : 2);
    }
    int status = -1;
    QCOMPARE(waitpid(child, &status, 0), child);
    QFile::setPermissions(Path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(Contents(path), QByteArray("old report\r\n"));
    QCOMPARE(Entries(Path("locked")), QStringList({"Supplier AHP.rtf"}));
}

void SaveFailuresTest::longNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("249 bytes") << QString(245, QLatin1Char('a')) + ".cry";
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('b')) + ".cry";
    // Two bytes a letter in UTF-8: the scratch name is cut at a letter's start.
    QTest::newRow("254 bytes of Cyrillic") << QString(125, QChar(0x0416)) + ".cry";
}

void SaveFailuresTest::longNames()
{
    // A scratch name fits wherever the file's own name fits.
    QFETCH(QString, name);
    const QString path = Path(name);
    for (const QByteArray& bytes : {QByteArray("first"), QByteArray("second")}) {
        const SaveFailure failure = SaveBytesFailure(path, bytes);
        QCOMPARE(failure.Reason, QString());
        QCOMPARE(Contents(path), bytes);
        QCOMPARE(Entries(dir_->path()), QStringList({name}));
    }
}

void SaveFailuresTest::replacement()
{
    // The file that a path names is replaced, keeping its permission bits; symbolic links
    // stay links; a dangling link is written through to the file it names, as cp does.
    QVERIFY(QDir().mkpath(Path("data")));
    WriteBytes(Path("data/Supplier.cry"), "old");
    QFile::setPermissions(Path("data/Supplier.cry"), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ReadGroup);
    QVERIFY(QFile::link("data/Supplier.cry", Path("link.cry")));
    QVERIFY(QFile::link("link.cry", Path("chain.cry")));
    QVERIFY(QFile::link("data/New.cry", Path("dangling.cry")));
    QVERIFY(QFile::link(Path("data/Absolute.cry"), Path("absolute.cry")));

    QCOMPARE(SaveBytesFailure(Path("chain.cry"), "new").Reason, QString());
    QCOMPARE(Contents(Path("data/Supplier.cry")), QByteArray("new"));
    struct stat info {
    };
    QCOMPARE(::stat(QFile::encodeName(Path("data/Supplier.cry")).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    for (const char* link : {"link.cry", "chain.cry", "dangling.cry", "absolute.cry"})
        QVERIFY(QFileInfo(Path(link)).isSymLink());

    for (const char* link : {"dangling.cry", "absolute.cry"})
        QCOMPARE(SaveBytesFailure(Path(link), link).Reason, QString());
    QCOMPARE(Contents(Path("data/New.cry")), QByteArray("dangling.cry"));
    QCOMPARE(Contents(Path("data/Absolute.cry")), QByteArray("absolute.cry"));
    QCOMPARE(Entries(Path("data")), QStringList({"Absolute.cry", "New.cry", "Supplier.cry"}));

    // A link into a folder that does not exist, or a loop, is refused with the reason.
    QVERIFY(QFile::link("missing/x.cry", Path("nowhere.cry")));
    QVERIFY(QFile::link("loop.cry", Path("loop.cry")));
    QCOMPARE(SaveBytesFailure(Path("nowhere.cry"), "x").Reason,
             QStringLiteral("No such file or directory"));
    QCOMPARE(SaveBytesFailure(Path("loop.cry"), "x").Reason,
             QStringLiteral("Too many levels of symbolic links"));
}

void SaveFailuresTest::cliOutputFailure()
{
    // kelm-cli --output saves the same way: the report is printed, the file is not written.
    const QString matrix =
        WriteMatrixFile(Path("Supplier.cry"), Lines({"3", "    1    3  0.5", "    0    1  0.9",
                                                     "    0    0    1", "Цель", "А", "Б", "В"}));
    for (const QString& output : {Path("missing/out AHP.rtf"), QStringLiteral("/dev/full")}) {
        const CliResult result =
            RunCli({"matrix", "--decimal-separator=.", "--output=" + output, matrix});
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(LastErrorLine(result), QStringLiteral("Cannot create file %1.").arg(output));
        QVERIFY(result.Out.startsWith("       Цель анализа"));
    }
    QVERIFY(IsCharacterDevice("/dev/full"));

    // encode writes its matrix file the same way: a device is written, never replaced.
    const QString plain = Path("plain.txt");
    WriteBytes(plain, "1\n    1\n");
    CliResult encoded = RunCli({"encode", plain, "/dev/full"});
    QCOMPARE(encoded.ExitCode, 1);
    QCOMPARE(LastErrorLine(encoded), QStringLiteral("Cannot create file /dev/full."));
    encoded = RunCli({"encode", plain, "/dev/null"});
    QCOMPARE(encoded.ExitCode, 0);
    QVERIFY(IsCharacterDevice("/dev/full"));
    QVERIFY(IsCharacterDevice("/dev/null"));
}

void SaveFailuresTest::characterOutsideWindows1251()
{
    // Nothing is written: neither "?" in its place nor the lines before it.
    const QString path = Path("typed AHP.rtf");
    WriteBytes(path, "old report\r\n");
    const struct {
        QStringList lines;
        QString message;
    } cases[] = {
        {{"Цена", "  0.178 \u2713 ok"},
         "Символ \"\u2713\" (U+2713) в строке 2, столбце 9 нельзя сохранить в кодировке "
         "Windows-1251."},
        {{"😀 и é"},
         "Символ \"😀\" (U+1F600) в строке 1, столбце 1 нельзя сохранить в кодировке "
         "Windows-1251."},
    };
    for (const auto& c : cases) {
        const std::optional<QString> error = RunCommand([&] { SaveResults(path, c.lines); });
        QCOMPARE(error.value_or(QString()), c.message);
        QCOMPARE(Contents(path), QByteArray("old report\r\n"));
    }
    // Every character of the code page is fine, the unassigned 0x98 included.
    QCOMPARE(RunCommand([&] { SaveResults(path, {"Ё№€\u0098"}); }), std::nullopt);
    QCOMPARE(Contents(path), QByteArray("\xA8\xB9\x88\x98\r\n"));
}

QTEST_GUILESS_MAIN(SaveFailuresTest)
#include "tst_savefailures.moc"
