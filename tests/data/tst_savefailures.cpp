// SPDX-License-Identifier: MIT
// Save's failures: wherever writing fails, the error is "Cannot create file <path>", an
// existing file of that name keeps its bytes, and no scratch file stays behind.
#include "Bounded.h"

#include "kelm/reports/Commands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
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
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(error.value_or(QString()), QStringLiteral("Cannot create file %1.").arg(path));
    QCOMPARE(Contents(path), QByteArray("old report\r\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"Supplier AHP.rtf"}));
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
    // No scratch file can be made in a folder the user may not write to; a file there that
    // the user may write is replaced in place. Root is not held back by permission bits, so
    // the save runs in a child that takes an unprivileged user's identity.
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
        const QString error = SaveError(path);
        _exit(error.isEmpty() ? 0 : 1);
    }
    int status = -1;
    QCOMPARE(waitpid(child, &status, 0), child);
    QFile::setPermissions(Path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(Contents(path), QByteArray("A\r\n\r\nB\r\n"));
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
