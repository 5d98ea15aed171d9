// SPDX-License-Identifier: MIT
// How kelm-cli reads a hierarchy folder: every file of it is opened once, whatever the
// command, and a folder that cannot be listed is an error, not an empty hierarchy.
#include "Bounded.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <unistd.h>

namespace
{

/// Runs kelm-cli with the open counter preloaded; the opens of files under folder are
/// returned as a count per path.
QMap<QString, int> OpensOf(const QStringList& arguments, const QString& folder, int& exitCode)
{
    // The log lies in a directory of its own, outside the watched folder, so it cannot be counted
    // among the opens. The directory goes when the function returns, after the log has been read.
    QTemporaryDir scratch;
    const QString log = scratch.filePath(QStringLiteral("opens"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // insert() replaces an LD_PRELOAD already set in the environment, so the counter is the only
    // library preloaded by this variable.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KELM_OPEN_COUNTER_PATH));
    environment.insert(QStringLiteral("KELM_OPENS_UNDER"), folder);
    environment.insert(QStringLiteral("KELM_OPENS_LOG"), log);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KELM_CLI_PATH), arguments);
    process.waitForFinished(120000);
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    QMap<QString, int> opens;
    QFile file(log);
    // Without a log the map stays empty, which the caller sees as files not opened.
    if (file.open(QIODevice::ReadOnly)) {
        // The log has one path per line, and a path is repeated for each open: "a\nb\na\n" gives a
        // = 2 and b = 1. The empty piece after the last newline is skipped.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                ++opens[QFile::decodeName(line)];
    }
    return opens;
}

} // namespace

class TestFolderReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        QVERIFY(kelm::test::EncodeSamples(folder_.path()).isEmpty());
        // Kept without a trailing slash, because the expected paths are built as car_ + '/' + name
        // and compared as text with those logged.
        car_ = folder_.filePath(QStringLiteral("Car"));
        QVERIFY(QDir(car_).exists());
    }

    // The rows hold only the command and its options; the test appends the folder.
    void eachFileOpenedOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("hierarchy") << QStringList{"hierarchy"};
        QTest::newRow("hierarchy --detailed") << QStringList{"hierarchy", "--detailed"};
        QTest::newRow("hierarchy --format=json") << QStringList{"hierarchy", "--format=json"};
        QTest::newRow("hierarchy --format=csv") << QStringList{"hierarchy", "--format=csv"};
        QTest::newRow("methods") << QStringList{"methods"};
        QTest::newRow("diagnose") << QStringList{"diagnose"};
        QTest::newRow("sensitivity") << QStringList{"sensitivity"};
        QTest::newRow("sensitivity --format=json") << QStringList{"sensitivity", "--format=json"};
    }

    void eachFileOpenedOnce()
    {
        if (kelm::test::Sanitized)
            QSKIP("the sanitizer's runtime must come first among the preloaded libraries");
        QFETCH(QStringList, arguments);
        int exitCode = -1;
        // car_ is both the last argument of the command and the folder whose opens are counted.
        const QMap<QString, int> opens = OpensOf(arguments << car_, car_, exitCode);
        QCOMPARE(exitCode, 0);
        const QStringList entries = QDir(car_).entryList(QDir::Files, QDir::Name);
        // A fixed count keeps the comparison below from passing on an empty folder, where both
        // maps would be empty.
        QCOMPARE(entries.size(), 4);
        QMap<QString, int> once;
        for (const QString& entry : entries)
            once[car_ + '/' + entry] = 1;
        // Comparing whole maps catches every kind of difference: a file opened twice has count 2,
        // one not opened has no key, and a path that is not an entry of the folder is an extra
        // key.
        QCOMPARE(opens, once);
    }

    void unlistableFolderIsAnError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("hierarchy") << QStringList{"hierarchy"};
        QTest::newRow("hierarchy --format=json") << QStringList{"hierarchy", "--format=json"};
        QTest::newRow("methods") << QStringList{"methods"};
        QTest::newRow("diagnose") << QStringList{"diagnose"};
        QTest::newRow("sensitivity") << QStringList{"sensitivity"};
        QTest::newRow("sensitivity --format=csv") << QStringList{"sensitivity", "--format=csv"};
    }

    void unlistableFolderIsAnError()
    {
        // Permission bits do not stop the superuser from listing a folder, so the error could not
        // be provoked.
        if (::geteuid() == 0)
            QSKIP("root lists every folder");
        QFETCH(QStringList, arguments);
        // Its files can be opened by name, but it cannot be listed.
        QTemporaryDir dir;
        const QString hidden = dir.filePath(QStringLiteral("hidden"));
        QVERIFY(QDir().mkdir(hidden));
        for (const QString& entry : QDir(car_).entryList(QDir::Files))
            QVERIFY(QFile::copy(car_ + '/' + entry, hidden + '/' + entry));
        // Taken away only after the copies are made. Without the read bit, listing fails with
        // EACCES, while the execute bit still lets a file be opened by its name.
        QVERIFY(QFile::setPermissions(hidden, QFile::ExeOwner | QFile::WriteOwner));
        const kelm::test::CliResult result = kelm::test::RunCli(arguments << hidden);
        // Given back before the checks, because a failing QCOMPARE leaves the function at once and
        // QTemporaryDir must be able to list the folder to remove it.
        QFile::setPermissions(hidden, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(result.ExitCode, 1);
        QVERIFY2(result.Out.isEmpty(), result.Out.constData());
        // The reason first; the message stays the last line.
        const QByteArray expected = "kelm-cli: " + QFile::encodeName(hidden) + ": " +
                                    QByteArray(std::strerror(EACCES)) + "\nCannot open file " +
                                    QFile::encodeName(hidden) + ".\n";
        // The whole of stderr is compared, so an extra line, such as a note about an empty
        // hierarchy, fails the test too.
        QCOMPARE(result.Err, expected);
    }

private:
    // Holds the encoded samples for the whole run and is removed with the test object. The tests
    // only read it; the one that changes permissions works on a copy.
    QTemporaryDir folder_;
    QString car_;
};

QTEST_GUILESS_MAIN(TestFolderReading)
#include "tst_folderreading.moc"
