// SPDX-License-Identifier: MIT
// kelm-cli's manners: every subcommand's --help, unknown options and misspelt words, the
// system's reason before a file error, and "-" for standard input.
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelm;
using test::RunCli;

namespace
{

/// The subcommands that `kelm-cli --help` lists, one per line after "Subcommands:".
QStringList ListedSubcommands()
{
    // The names come from the program's own help, so a subcommand added there is tested without an
    // edit here.
    const test::CliResult help = RunCli({QStringLiteral("--help")});
    const QString text = QString::fromUtf8(help.Out);
    QStringList names;
    bool listing = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("Subcommands:")) {
            listing = true;
        } else if (listing) {
            // A blank or unindented line ends the list. A line that starts with two spaces counts
            // as an entry, so a wrapped, indented description would add its first word as a name.
            if (!line.startsWith(QLatin1String("  ")))
                break;
            // Trimming comes first, or the two leading spaces would make the first field empty: "
            // matrix  words" gives "matrix".
            names.append(line.trimmed().section(QLatin1Char(' '), 0, 0));
        }
    }
    // Without the heading the list stays empty; the check in subcommandHelp_data turns that into a
    // failure.
    return names;
}

// Asks the C library for the text of an errno value, since the wording varies by library and
// locale. reasonLine matches it byte for byte, so kelm-cli has to word the error as this process
// does.
QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Runs kelm-cli through test::RunCli and checks its exit code and the exact bytes of its output.
// Qt Test pairs each slot with the one of the same name plus _data and runs it once for each row
// added there, so renaming one of a pair means renaming both.
class TestCliManners : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests and kept until the object goes, so files one test leaves are seen by
    // later ones. No test may create missing.cry, missing.csv or the folder nowhere: reasonLine
    // needs them absent.
    QTemporaryDir dir_;
    // Only joins the name to the folder; nothing is created.
    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    // Runs before the tests, and a failure here stops them all. The encoded sample is what they
    // later read as Path("Supplier.cry").
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(!test::EncodeSample(dir_.path(), QStringLiteral("Supplier.txt")).isEmpty());
    }

    void subcommandHelp_data()
    {
        QTest::addColumn<QString>("subcommand");
        const QStringList names = ListedSubcommands();
        // Guards against a help text that was parsed wrongly, which could otherwise leave few rows
        // or none. The two names are also the ones subcommandHelp looks for as foreign usage.
        QVERIFY(names.contains(QStringLiteral("matrix")) && names.contains("decode"));
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void subcommandHelp()
    {
        QFETCH(QString, subcommand);
        // --help and -h wherever they stand before "--", whatever else the line holds.
        const test::CliResult help = RunCli({subcommand, QStringLiteral("--help")});
        QCOMPARE(help.ExitCode, 0);
        QVERIFY(help.Err.isEmpty());
        // The space after the name keeps a longer name with the same beginning from passing.
        QVERIFY(help.Out.startsWith("Usage:\n  kelm-cli " + subcommand.toUtf8() + ' '));
        QVERIFY(help.Out.contains("\nOptions:\n  -h, --help "));
        // Only this subcommand's usage.
        const QString other = subcommand == QLatin1String("matrix") ? "decode" : "matrix";
        QVERIFY(!help.Out.contains("kelm-cli " + other.toUtf8() + ' '));
        // An unknown option before -h and a stray word after it must not turn the request into a
        // usage error.
        const test::CliResult shortHelp =
            RunCli({subcommand, QStringLiteral("--bogus"), QStringLiteral("-h"), "x"});
        QCOMPARE(shortHelp.ExitCode, 0);
        QCOMPARE(shortHelp.Out, help.Out);
    }

    // Compares the two spellings with each other, so a new version number needs no change here.
    void versionShortOption()
    {
        const test::CliResult version = RunCli({QStringLiteral("--version")});
        const test::CliResult shortVersion = RunCli({QStringLiteral("-V")});
        QCOMPARE(shortVersion.ExitCode, 0);
        QCOMPARE(shortVersion.Out, version.Out);
    }

    // The subcommand column goes to VerifyUsageError and is empty where the command line names no
    // known subcommand. The problem column is the whole first line of stderr.
    void wrongWords_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("subcommand");
        QTest::addColumn<QByteArray>("problem");
        QTest::newRow("dash word as a file") << QStringList{"decode", "-x"} << QByteArray("decode")
                                             << QByteArray("kelm-cli: unknown option -x");
        QTest::newRow("dash word among options")
            << QStringList{"matrix", "--detailed", "-d", "a.cry"} << QByteArray("matrix")
            << QByteArray("kelm-cli: unknown option -d");
        QTest::newRow("misspelt subcommand")
            << QStringList{"matirx", "a.cry"} << QByteArray()
            << QByteArray("kelm-cli: unknown command matirx; did you mean matrix?");
        // Two swapped letters are near enough for a suggestion.
        QTest::newRow("misspelt option")
            << QStringList{"diagnose", "--all-vaules", "a.cry"} << QByteArray("diagnose")
            << QByteArray("kelm-cli: unknown option --all-vaules; did you mean --all-values?");
        // The word is quoted as typed, value included, while the suggestion is the bare option
        // name.
        QTest::newRow("misspelt valued option")
            << QStringList{"batch", "--job=2", "a.cry"} << QByteArray("batch")
            << QByteArray("kelm-cli: unknown option --job=2; did you mean --jobs?");
        // The whole line is compared, so this row also proves that no suggestion follows.
        QTest::newRow("nothing near") << QStringList{"frobnicate"} << QByteArray()
                                      << QByteArray("kelm-cli: unknown command frobnicate");
        QTest::newRow("unknown dash word first")
            << QStringList{"-x"} << QByteArray() << QByteArray("kelm-cli: unknown option -x");
    }
    void wrongWords()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, subcommand);
        QFETCH(QByteArray, problem);
        const test::CliResult result = RunCli(arguments);
        test::VerifyUsageError(result, subcommand);
        QCOMPARE(result.Err.left(result.Err.indexOf('\n')), problem);
    }

    void dashWordAfterOptionsEnd()
    {
        // After "--" a dash word is a file again.
        const test::CliResult result = RunCli({"decode", "--", "-x"});
        // Exit code 1 marks a file that failed to open. The test relies on there being no file
        // called -x in the working directory.
        QCOMPARE(result.ExitCode, 1);
        QVERIFY(result.Err.endsWith("Cannot open file -x.\n"));
    }

    // Each row gives the path that must be blamed and the errno value behind the refusal.
    void reasonLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        const QString missing = Path("missing.cry");
        QTest::newRow("matrix, missing") << QStringList{"matrix", missing} << missing << ENOENT;
        QTest::newRow("matrix, a folder")
            << QStringList{"matrix", dir_.path()} << dir_.path() << EISDIR;
        QTest::newRow("decode, missing") << QStringList{"decode", missing} << missing << ENOENT;
        QTest::newRow("diagnose, missing") << QStringList{"diagnose", missing} << missing << ENOENT;
        const QString inMissing = Path("nowhere/x.cry");
        QTest::newRow("hierarchy, missing folder")
            << QStringList{"hierarchy", inMissing} << inMissing << ENOENT;
        QTest::newRow("tree, missing folder")
            << QStringList{"tree", inMissing} << inMissing << ENOENT;
        // The first file is readable, so the message has to name the second one, not simply the
        // first argument.
        QTest::newRow("group, missing member")
            << QStringList{"group", Path("Supplier.cry"), missing} << missing << ENOENT;
        const QString table = Path("missing.csv");
        QTest::newRow("import-survey, missing table")
            << QStringList{"import-survey", Path("Supplier.cry"), table, Path("out")} << table
            << ENOENT;
        // Root reads files whatever their permission bits, so the row would fail there.
        if (::geteuid() != 0) {
            const QString locked = Path("locked.cry");
            QFile::copy(Path("Supplier.cry"), locked);
            // Leaves the owner write permission only, so opening for reading gives EACCES.
            QFile::setPermissions(locked, QFileDevice::WriteOwner);
            QTest::newRow("matrix, unreadable")
                << QStringList{"matrix", locked} << locked << EACCES;
        }
    }
    void reasonLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        QFETCH(int, error);
        const test::CliResult result = RunCli(arguments);
        QCOMPARE(result.ExitCode, 1);
        // The reason first; the specified message stays the last line, unchanged.
        const QString expected =
            QStringLiteral("kelm-cli: %1: %2\nCannot open file %1.\n").arg(path, Reason(error));
        QCOMPARE(QString::fromUtf8(result.Err), expected);
    }

    // Opening a FIFO for reading normally blocks until a writer comes, so a program that tried it
    // would hang here. Comparing all of stderr shows that no reason line precedes the message.
    void noReasonWhereTheSystemGaveNone()
    {
        // A FIFO is refused by the program itself (never opened): the message alone.
        const QString fifo = Path("fifo.cry");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const test::CliResult result = RunCli({"matrix", fifo});
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(QString::fromUtf8(result.Err), QStringLiteral("Cannot open file %1.\n").arg(fifo));
    }

    void separatorHint_data()
    {
        QTest::addColumn<QString>("written");     // the separator the file was written with
        QTest::addColumn<QStringList>("reading"); // the options that read it
        QTest::addColumn<QByteArray>("hint");
        const QStringList comma{"--decimal-separator=,"};
        QTest::newRow("comma file, point locale") << "," << QStringList{} << QByteArray(",");
        QTest::newRow("point file, comma reading") << "." << comma << QByteArray(".");
        // The hint must name what the file holds, neither the separator asked for nor the default.
        QTest::newRow("comma file, semicolon reading")
            << "," << QStringList{"--decimal-separator=;"} << QByteArray(",");
    }
    void separatorHint()
    {
        // A file written under another locale: the hint before the unchanged message.
        QFETCH(QString, written);
        QFETCH(QStringList, reading);
        QFETCH(QByteArray, hint);
        const QString json = Path("half.json");
        // The JSON always has a decimal point; only the option given to write decides the
        // separator in half.cry, which each row writes anew.
        test::WriteBytes(json,
                         R"({"goal": "G", "names": ["A", "B"], "matrix": [[1, 0.5], [2, 1]]})");
        const QString file = Path("half.cry");
        QCOMPARE(RunCli({"write", "--decimal-separator=" + written, json, file}).ExitCode, 0);
        // For a comma file the quoted field is '  0,2', padded to five characters.
        const QByteArray message =
            "'  0" + written.toUtf8() + "2' is not a valid floating point value.\n";
        const QByteArray expected = "kelm-cli: the file's fields use '" + hint +
                                    "'; try --decimal-separator=" + hint + "\n" + message;
        // All four must fail with the same bytes, so a change to the hint in one of them shows up.
        for (const char* subcommand : {"matrix", "diagnose", "methods", "group"}) {
            const test::CliResult result =
                RunCli(QStringList{QString::fromLatin1(subcommand)} + reading + QStringList{file});
            QCOMPARE(result.ExitCode, 1);
            QCOMPARE(result.Err, expected);
        }
        // Read as the hint says, it is fine; a field that no separator mends gets no hint.
        QCOMPARE(RunCli({"matrix", "--decimal-separator=" + hint, file}).ExitCode, 0);
        const QString plain = Path("bad.txt");
        test::WriteBytes(plain, "2\n    1  0/2\n    0    1\nG\nA\nB\n");
        // encode accepts the odd field; it is refused only when matrix reads it as a number.
        QCOMPARE(RunCli({"encode", plain, Path("bad.cry")}).ExitCode, 0);
        const test::CliResult bad = RunCli({"matrix", Path("bad.cry")});
        QCOMPARE(bad.Err, QByteArray("'  0/2' is not a valid floating point value.\n"));
    }

    // FILE is a placeholder that standardInput replaces with the sample's path for one run and
    // with "-" for the other. It is replaced inside any argument, so no other word may contain it.
    void standardInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("matrix") << QStringList{"matrix", "--detailed", "FILE"};
        QTest::newRow("matrix json") << QStringList{"matrix", "--format=csv", "FILE"};
        QTest::newRow("decode") << QStringList{"decode", "FILE"};
        QTest::newRow("methods") << QStringList{"methods", "--format=json", "FILE"};
        QTest::newRow("diagnose") << QStringList{"diagnose", "FILE"};
    }
    void standardInput()
    {
        // "-" reads standard input, a pipe here, as the file itself would read.
        QFETCH(QStringList, arguments);
        const QString file = Path("Supplier.cry");
        QStringList fromFile = arguments;
        fromFile.replaceInStrings(QStringLiteral("FILE"), file);
        QStringList fromInput = arguments;
        fromInput.replaceInStrings(QStringLiteral("FILE"), QStringLiteral("-"));
        const test::CliResult direct = RunCli(fromFile);
        QCOMPARE(direct.ExitCode, 0);
        // The second argument of RunCli is what the program gets on standard input.
        const test::CliResult piped = RunCli(fromInput, test::ReadAll(file));
        QCOMPARE(piped.ExitCode, 0);
        QVERIFY(piped.Err.isEmpty());
        // The name shown is standard input's; the rest is the same.
        QCOMPARE(QString::fromUtf8(piped.Out).replace(QStringLiteral("/dev/stdin"), file),
                 QString::fromUtf8(direct.Out));
    }

    // Decoding the sample and encoding that output from the pipe must give back the same bytes, so
    // any change to line ends or text on the way would show.
    void standardInputForWriting()
    {
        // encode and write read their source from "-" and write OUT.
        const test::CliResult decoded = RunCli({"decode", Path("Supplier.cry")});
        const test::CliResult encoded = RunCli({"encode", "-", Path("again.cry")}, decoded.Out);
        QCOMPARE(encoded.ExitCode, 0);
        QCOMPARE(test::ReadAll(Path("again.cry")), test::ReadAll(Path("Supplier.cry")));

        const QByteArray json =
            R"({"goal": "G", "names": ["A", "B"], "matrix": [[1, 3], [0.3333333333333333, 1]]})";
        const test::CliResult written = RunCli({"write", "-", Path("written.cry")}, json);
        QCOMPARE(written.ExitCode, 0);
        const test::CliResult back = RunCli({"decode", Path("written.cry")});
        // The order comes first, then the first row with each value right-aligned in five
        // characters, and lines end in CRLF.
        QVERIFY(back.Out.startsWith("2\r\n    1    3"));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCliManners)
#include "tst_climanners.moc"
