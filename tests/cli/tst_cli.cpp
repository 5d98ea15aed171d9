// SPDX-License-Identifier: MIT
#include "kelm/data/Cp1251.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/Scrambling.h"

#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelm;
using test::ReadAll;
using test::RunCli;
using test::SamplesDir;

namespace
{

// The text is trimmed first because the program ends its message with a line break, and the last
// piece of the split would otherwise be empty. Earlier lines on stderr are ignored, and empty
// input gives an empty string, since split returns at least one piece.
QString LastLine(const QByteArray& text)
{
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return QString::fromUtf8(lines.last());
}

/// kelm-cli encode [--raw] PLAIN OUT
QStringList EncodeArguments(const QString& plain, const QString& out, bool raw)
{
    QStringList arguments{QStringLiteral("encode"), plain, out};
    // Index 1 lies between the subcommand and the two file names, so the result reads encode --raw
    // PLAIN OUT.
    if (raw)
        arguments.insert(1, QStringLiteral("--raw"));
    return arguments;
}

/// The matrix file text the writing tool makes of a UTF-8 source: every break CR LF.
QByteArray WithCrLf(QByteArray text)
{
    // The order matters. CR LF is reduced to LF first, or its CR would become a second break in
    // the next step, and CR LF is written last so that its CR is not replaced again. "A\r\nB\rC"
    // becomes "A\nB\rC", then "A\nB\nC", then "A\r\nB\r\nC".
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    text.replace("\n", "\r\n");
    return text;
}

} // namespace

// Runs the command line program as a child process and checks its exit status, stdout, stderr and
// the files it leaves. Expected bytes come from literals or from the library's own Scramble,
// FromCp1251, ToCp1251 and ReadMatrixFile called in this process, so program and library must
// agree on the key. Each test slot with a matching _data slot runs once for each row of that
// table.
class TestCli : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object and is removed with it. Files outlive the row that
    // wrote them, so a test that checks for a file's absence needs a name of its own or must
    // delete the file first.
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    /// Encodes a UTF-8 source into a .cry file with kelm-cli; returns the .cry path.
    QString Encode(const QString& name, const QByteArray& source)
    {
        const QString plain = Path(name + QStringLiteral(".txt"));
        const QString out = Path(name + QStringLiteral(".cry"));
        test::WriteBytes(plain, source);
        const test::CliResult result = RunCli({QStringLiteral("encode"), plain, out});
        // A failure is only logged here: the QTest checks leave by a plain return, which does not
        // fit a function that returns a path. The caller still gets the path and has to check what
        // it reads from it.
        if (result.ExitCode != 0)
            qWarning("encode failed: %s", result.Err.constData());
        return out;
    }

private slots:
    // QTest calls this after each test function and data row, even when a check failed and
    // returned early. Without it a key set by keyFromEnvironment would stay in this process and
    // pass to the programs started by later tests.
    void cleanup() { qunsetenv("KELM_SCRAMBLE_KEY"); }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("matrix without file") << QStringList{"matrix"};
        QTest::newRow("matrix with two files") << QStringList{"matrix", "a", "b"};
        QTest::newRow("unknown option") << QStringList{"matrix", "--bogus", "a"};
        // The option is present but its value is empty, which must be refused like the
        // two-character value in the next row.
        QTest::newRow("empty separator") << QStringList{"matrix", "--decimal-separator=", "a"};
        QTest::newRow("long separator") << QStringList{"hierarchy", "--decimal-separator=..", "a"};
        QTest::newRow("empty output") << QStringList{"matrix", "--output=", "a"};
        // A separator of the number grammar would change how a field reads; one that
        // Windows-1251 lacks could not be saved.
        for (const char* c : {"5", " ", "\t", "+", "-", "E", "e", "$", "é", "٫"})
            QTest::addRow("separator '%s'", c)
                << QStringList{"matrix", QStringLiteral("--decimal-separator=") + c, "a"};
        QTest::newRow("encode with one file") << QStringList{"encode", "a"};
        QTest::newRow("encode with report option") << QStringList{"encode", "--detailed", "a", "b"};
        // An option does not count as the file, so decode with --raw alone still lacks its
        // operand.
        QTest::newRow("decode without file") << QStringList{"decode", "--raw"};
        // The option exists for encode and decode, yet matrix must refuse it: options are checked
        // for each subcommand.
        QTest::newRow("raw for matrix") << QStringList{"matrix", "--raw", "a"};
        QTest::newRow("help with argument") << QStringList{"--help", "matrix"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const test::CliResult result = RunCli(arguments);
        // The problem names the subcommand whose help tells the right line.
        const QStringList subcommands{"matrix", "hierarchy", "encode", "decode"};
        // value(0) gives an empty string for the row without arguments, where first() would need a
        // non-empty list.
        const QString first = arguments.value(0);
        // For no command, an unknown command or --help the expected subcommand name is empty.
        test::VerifyUsageError(result, subcommands.contains(first) ? first.toUtf8() : "");
    }

    void helpAndVersion()
    {
        const test::CliResult help = RunCli({QStringLiteral("--help")});
        QCOMPARE(help.ExitCode, 0);
        QVERIFY(help.Out.startsWith("Usage:"));
        QVERIFY(help.Out.contains("kelm-cli decode [--raw] FILE"));
        QVERIFY(help.Err.isEmpty());
        const test::CliResult shortHelp = RunCli({QStringLiteral("-h")});
        QCOMPARE(shortHelp.ExitCode, 0);
        // Both spellings must print identical bytes, so the content checks above cover the short
        // form too.
        QCOMPARE(shortHelp.Out, help.Out);
        const test::CliResult version = RunCli({QStringLiteral("--version")});
        QCOMPARE(version.ExitCode, 0);
        QVERIFY(version.Out.startsWith("kelm-cli "));
        QVERIFY(version.Out.endsWith('\n'));
    }

    // The source column is what encode reads, plainBytes what must lie under the scrambling. The
    // two differ wherever breaks or the character encoding are converted.
    void encodeDecodeRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QByteArray>("plainBytes"); // the Windows-1251 text in the file
        QTest::newRow("LF breaks") << QByteArray("3\n    1\nЦена\n") << false
                                   << QByteArray("3\r\n    1\r\n\xD6\xE5\xED\xE0\r\n");
        QTest::newRow("CR LF breaks") << QByteArray("A\r\nB") << false << QByteArray("A\r\nB");
        QTest::newRow("lone CR breaks")
            << QByteArray("A\rB\r") << false << QByteArray("A\r\nB\r\n");
        // LF followed by CR is no pair but two breaks, so it becomes CR LF twice.
        QTest::newRow("LF then CR") << QByteArray("A\n\rB") << false << QByteArray("A\r\n\r\nB");
        // Windows-1251 assigns no character to byte 0x98. It must still pass through as U+0098,
        // which is C2 98 in UTF-8.
        QTest::newRow("unassigned 0x98 and signs")
            << QByteArray("\xC2\x98 Ё№€") << false << QByteArray("\x98 \xA8\xB9\x88");
        // The literal is split because a hex escape takes every hex digit that follows: "\xBF1"
        // would be read as a single escape.
        QTest::newRow("UTF-8 byte order mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                                     "1")
                                                       << false << QByteArray("1");
        // C0 98 is not valid UTF-8 and the breaks are mixed, so this row passes only if raw mode
        // neither decodes the text nor converts its breaks.
        QTest::newRow("raw bytes untouched")
            << QByteArray("\xC0\x98\n\r1") << true << QByteArray("\xC0\x98\n\r1");
    }
    void encodeDecodeRoundTrip()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, raw);
        QFETCH(QByteArray, plainBytes);
        const QString plain = Path(QStringLiteral("round.txt"));
        const QString out = Path(QStringLiteral("round.cry"));
        test::WriteBytes(plain, source);
        const QStringList arguments = EncodeArguments(plain, out, raw);
        const test::CliResult encoded = RunCli(arguments);
        QCOMPARE(encoded.ExitCode, 0);
        QVERIFY(encoded.Err.isEmpty());
        // Scramble runs in this process with this process's key, so the child must be using the
        // same one.
        QCOMPARE(ReadAll(out), Scramble(plainBytes));

        const test::CliResult decodedRaw =
            RunCli({QStringLiteral("decode"), QStringLiteral("--raw"), out});
        QCOMPARE(decodedRaw.ExitCode, 0);
        QCOMPARE(decodedRaw.Out, plainBytes);
        const test::CliResult decoded = RunCli({QStringLiteral("decode"), out});
        QCOMPARE(decoded.ExitCode, 0);
        // The plain decode returns UTF-8 but keeps the CR LF breaks, so the result need not equal
        // the source: "A\rB\r" comes back as "A\r\nB\r\n", and a dropped byte order mark does not
        // return.
        QCOMPARE(decoded.Out, FromCp1251(plainBytes).toUtf8());
    }

    void encodeRefuses_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QString>("problem");
        // Scrambling XORs each byte with the key letter at its position modulo six. The rows below
        // build their bad characters from the current key, so they hold for whichever six letters
        // it has.
        const QByteArray key = ScrambleKey();
        // Two hex digits after U+00 are enough because the characters passed in are a lowercase
        // key letter or one XORed with CR or LF, which all lie between 0x60 and 0x7F.
        const auto character = [](char c, const char* becomes) {
            return QStringLiteral("the character '%1' (U+00%2) would be scrambled to %3 and not "
                                  "read back.")
                .arg(QLatin1Char(c))
                .arg(QString::number(uchar(c), 16).toUpper())
                .arg(QLatin1String(becomes));
        };
        QTest::newRow("outside Windows-1251") << QByteArray("12\nAΩ") << false
                                              << "line 2, column 2: the character 'Ω' (U+03A9) "
                                                 "is not in Windows-1251.";
        // The character takes two UTF-16 units but must be reported as one code point, and the
        // column counts characters: the two UTF-8 bytes of the letter before it are one column.
        QTest::newRow("beyond the BMP") << QByteArray("Ц😀") << false
                                        << "line 1, column 2: the character '😀' (U+1F600) is "
                                           "not in Windows-1251.";
        // The third byte has index 2, so it meets key[2], and a byte XORed with itself is zero.
        QTest::newRow("key byte would give NUL") << QByteArray("12") + key[2] << false
                                                 << "line 1, column 3: " + character(key[2], "NUL");
        // Positions count the converted text, where the break is two bytes: "1234" takes 0 to 3,
        // CR LF 4 and 5, "7" 6, and the last character 7. As 7 modulo 6 is 1, it meets key[1], and
        // the XOR leaves 0x0D.
        QTest::newRow("CR on the second line")
            << QByteArray("1234\n7") + char(key[1] ^ 0x0D) << false
            << "line 2, column 2: " + character(char(key[1] ^ 0x0D), "CR");
        QTest::newRow("LF after a lone CR")
            << QByteArray("1\r") + char(key[3] ^ 0x0A) << false
            << "line 2, column 1: " + character(char(key[3] ^ 0x0A), "LF");
        // Raw input has no characters to name, so the message gives the byte as 0x and not as a
        // code point.
        QTest::newRow("raw key byte")
            << QByteArray("AB") + key[2] << true
            << QStringLiteral("line 1, column 3: the character '%1' (byte 0x%2) would be "
                              "scrambled to NUL and not read back.")
                   .arg(QLatin1Char(key[2]))
                   .arg(QString::number(uchar(key[2]), 16).toUpper());
        // The NUL is made by count, because a string literal passed without a length would end at
        // it. Here the source character itself is refused, not what scrambling makes of it.
        QTest::newRow("NUL character")
            << QByteArray("1\nA", 3) + QByteArray(1, '\0') << false
            << "line 2, column 2: a NUL character (U+0000) would end the text when it is read.";
        // The byte FF cannot occur in UTF-8. This message has no line and column, so the check
        // below joins it to the path with a space instead of a colon.
        QTest::newRow("not UTF-8") << QByteArray("1\n\xFF") << false << "is not UTF-8 text.";
    }
    void encodeRefuses()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, raw);
        QFETCH(QString, problem);
        const QString plain = Path(QStringLiteral("refused.txt"));
        const QString out = Path(QStringLiteral("refused.cry"));
        test::WriteBytes(plain, source);
        const QStringList arguments = EncodeArguments(plain, out, raw);

        // The previous row left "old contents" in this file, so the check that a refusal creates
        // no output would fail without the removal.
        QFile::remove(out);
        test::CliResult result = RunCli(arguments);
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(LastLine(result.Err),
                 plain +
                     (problem.startsWith(QLatin1String("line")) ? QStringLiteral(": ")
                                                                : QStringLiteral(" ")) +
                     problem);
        QVERIFY(!QFile::exists(out));

        // The second run has an existing output file: a refused encode must neither empty nor
        // replace it.
        test::WriteBytes(out, "old contents");
        result = RunCli(arguments);
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(ReadAll(out), QByteArray("old contents"));
        // No temporary file is left beside OUT.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("refused*")}, QDir::Files).size(), 2);
    }

    void encodeRefusalNamesAPathWithPercentSigns_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QString>("problem");
        const QByteArray key = ScrambleKey();
        QTest::newRow("outside Windows-1251")
            << QByteArray("1\nΩ") << false
            << "line 2, column 1: the character 'Ω' (U+03A9) is not in Windows-1251.";
        // The second byte has index 1 and meets key[1], which gives zero.
        QTest::newRow("scrambled")
            << QByteArray("1") + key[1] << true
            << QStringLiteral("line 1, column 2: the character '%1' (byte 0x%2) would be "
                              "scrambled to NUL and not read back.")
                   .arg(QString(QLatin1Char(key[1])), QString::number(uchar(key[1]), 16).toUpper());
    }
    void encodeRefusalNamesAPathWithPercentSigns()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, raw);
        QFETCH(QString, problem);
        // The path is no format: its "%1" and "%2" must not take the line and column.
        const QString plain = Path(QStringLiteral("a%1b%2 100%.txt"));
        test::WriteBytes(plain, source);
        const test::CliResult result =
            RunCli(EncodeArguments(plain, Path(QStringLiteral("percent.cry")), raw));
        QCOMPARE(result.ExitCode, 1);
        // The expected text is joined with plus and not with arg(), so the percent signs in the
        // path are not taken for placeholders here either.
        QCOMPARE(LastLine(result.Err), plain + QStringLiteral(": ") + problem);
    }

    void encodeRefusalShowsAPathOnOneLine_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("problem");
        // In this table the text brings its own joint, a colon or a space, because the path in
        // front of it is written differently from the real one.
        QTest::newRow("outside Windows-1251")
            << QByteArray("1\nΩ")
            << ": line 2, column 1: the character 'Ω' (U+03A9) is not in Windows-1251.";
        QTest::newRow("not UTF-8") << QByteArray("1\n\xFF") << " is not UTF-8 text.";
    }
    void encodeRefusalShowsAPathOnOneLine()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, problem);
        // A line break in the path must not split the message: it is shown as "\n".
        const QString plain = Path(QStringLiteral("line\nbreak.txt"));
        test::WriteBytes(plain, source);
        const test::CliResult result =
            RunCli(EncodeArguments(plain, Path(QStringLiteral("break.cry")), false));
        QCOMPARE(result.ExitCode, 1);
        // The double backslash stands for a backslash and the letter n as shown to the user. Had
        // the message kept the real line break, LastLine would return only the part from
        // "break.txt" on.
        QCOMPARE(LastLine(result.Err), dir_.path() + QStringLiteral("/line\\nbreak.txt") + problem);
        QVERIFY(!QFile::exists(Path(QStringLiteral("break.cry"))));
    }

    void filesThatCannotBeRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        const QString missing = dir_.filePath(QStringLiteral("missing.cry"));
        QTest::newRow("decode missing") << QStringList{"decode", missing} << missing;
        // A folder exists but cannot be read as a file, and must give the same message as a
        // missing one.
        QTest::newRow("decode folder") << QStringList{"decode", dir_.path()} << dir_.path();
        QTest::newRow("encode missing plain")
            << QStringList{"encode", missing, dir_.filePath(QStringLiteral("x.cry"))} << missing;
        QTest::newRow("matrix missing") << QStringList{"matrix", missing} << missing;
    }
    void filesThatCannotBeRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        const test::CliResult result = RunCli(arguments);
        QCOMPARE(result.ExitCode, 1);
        QVERIFY(result.Out.isEmpty());
        QCOMPARE(LastLine(result.Err), QStringLiteral("Cannot open file %1.").arg(path));
        // Only the encode row names this file. It must not appear when the plain text could not be
        // read.
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("x.cry"))));
    }

    void keyFromEnvironment()
    {
        const QString plain = Path(QStringLiteral("key.txt"));
        const QString out = Path(QStringLiteral("key.cry"));
        test::WriteBytes(plain, "AAAAAAA");
        qputenv("KELM_SCRAMBLE_KEY", "qwerty");
        QCOMPARE(RunCli({QStringLiteral("encode"), plain, out}).ExitCode, 0);
        // Each "A" is 0x41. XOR with q (0x71) gives 0x30, "0"; with w (0x77) 0x36, "6"; with e
        // (0x65) 0x24, "$". The seventh byte meets q again and gives "0", which shows that the key
        // repeats after six letters.
        QCOMPARE(ReadAll(out), QByteArray("06$3580"));
        QCOMPARE(RunCli({QStringLiteral("decode"), out}).Out, QByteArray("AAAAAAA"));

        // The length is right, so it is the capital letter alone that must be refused.
        qputenv("KELM_SCRAMBLE_KEY", "Matrix");
        // Removes the output of the first, valid run, so that its absence below says something
        // about this run.
        QFile::remove(out);
        const test::CliResult invalid = RunCli({QStringLiteral("encode"), plain, out});
        QCOMPARE(invalid.ExitCode, 1);
        QCOMPARE(LastLine(invalid.Err),
                 QStringLiteral("KELM_SCRAMBLE_KEY must be six lowercase ASCII letters, not "
                                "'Matrix'"));
        QVERIFY(!QFile::exists(out));
        // The file given here exists, so the failure comes from the key: decode checks it as well.
        QCOMPARE(RunCli({QStringLiteral("decode"), plain}).ExitCode, 1);
    }

    void samplesEncodeAndRead()
    {
        QDirIterator it(SamplesDir(), {QStringLiteral("*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int count = 0;
        while (it.hasNext()) {
            const QString source = it.next();
            // The build script matches *.txt but is no matrix.
            if (it.fileName() == QLatin1String("CMakeLists.txt"))
                continue;
            ++count;
            // Every sample is encoded to the same path, so this also relies on encode replacing an
            // existing file.
            const QString out = Path(QStringLiteral("sample.cry"));
            const test::CliResult encoded = RunCli({QStringLiteral("encode"), source, out});
            QVERIFY2(encoded.ExitCode == 0, encoded.Err.constData());
            // A sample must be UTF-8 without a byte order mark: encode drops the mark while
            // ReadAll keeps it, and the two sides would differ.
            QCOMPARE(RunCli({QStringLiteral("decode"), out}).Out, WithCrLf(ReadAll(source)));
            const TMatrixFile file = ReadMatrixFile(out);
            QVERIFY(file.Order >= 2);
            QVERIFY(!file.Goal.isEmpty());
            QCOMPARE(file.Names.size(), file.Order);
            for (const auto& row : file.RawMatrix)
                for (double cell : row)
                    QVERIFY(cell >= 0);
        }
        // Without this bound an empty or wrong samples folder would pass, as the loop would check
        // nothing.
        QVERIFY(count >= 5);

        const TMatrixFile supplier = ReadMatrixFile(Encode(
            QStringLiteral("Supplier"), ReadAll(SamplesDir() + QStringLiteral("/Supplier.txt"))));
        QCOMPARE(supplier.Goal, QStringLiteral("Выбор поставщика"));
        QCOMPARE(supplier.Names, (QStringList{"Цена", "Качество", "Сроки"}));
        // RawMatrix holds the cells as the file gives them: the lower triangle stays 0 and is not
        // filled with reciprocals.
        QVERIFY(supplier.RawMatrix == (TReal2DArray{{1, 3, 0.5}, {0, 1, 0.9}, {0, 0, 1}}));

        // The first entry of the hierarchy folder is the criteria matrix, one per criterion
        // follows, each of the same order.
        QStringList entries = QDir(SamplesDir() + QStringLiteral("/Car")).entryList(QDir::Files);
        // The checks below depend on the criteria matrix being at index 0, so the order is fixed
        // here without regard to letter case.
        std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(entries.size(), 4);
        for (int p = 0; p < entries.size(); ++p) {
            const TMatrixFile file = ReadMatrixFile(Encode(
                QStringLiteral("car%1").arg(p), ReadAll(SamplesDir() + "/Car/" + entries[p])));
            // The criteria matrix has order 3, so three matrices follow it and make up the four
            // files. Each of those compares four objects.
            QCOMPARE(file.Order, p == 0 ? 3 : 4);
        }
    }

    void reportCommands()
    {
        const QString supplier = Encode(QStringLiteral("Supplier"),
                                        ReadAll(SamplesDir() + QStringLiteral("/Supplier.txt")));
        const QString saved = Path(QStringLiteral("Supplier AHP.rtf"));
        test::CliResult result = RunCli({QStringLiteral("matrix"), "--output=" + saved, supplier});
        QCOMPARE(result.ExitCode, 0);
        QVERIFY(result.Err.isEmpty());
        const QStringList pane = QString::fromUtf8(result.Out).split(QLatin1Char('\n'));
        QCOMPARE(pane.first(),
                 QStringLiteral("       Цель анализа (или критерий оценки) - Выбор поставщика"));
        QVERIFY(pane.contains(QStringLiteral("  3.029")));
        QCOMPARE(pane.last(), QString()); // every line ends with "\n"
        // The split leaves an empty last piece after the final break. It is dropped, the lines are
        // joined with CR LF and one more is added: "a\nb\n" gives "a\r\nb\r\n". The saved file is
        // thus the printed text in Windows-1251 with CR LF breaks.
        QCOMPARE(ReadAll(saved), ToCp1251(pane.mid(0, pane.size() - 1).join("\r\n") + "\r\n"));
        // --output FILE as well as --output=FILE.
        const QString spaced = Path(QStringLiteral("spaced AHP.rtf"));
        QCOMPARE(
            RunCli({QStringLiteral("matrix"), QStringLiteral("--output"), spaced, supplier}).Out,
            result.Out);
        QCOMPARE(ReadAll(spaced), ReadAll(saved));

        // The separator option reaches the reader as well as the report.
        result =
            RunCli({QStringLiteral("matrix"), QStringLiteral("--decimal-separator=,"), supplier});
        QCOMPARE(result.ExitCode, 1);
        // The message quotes the whole five-character field, including its two leading spaces.
        QCOMPARE(LastLine(result.Err),
                 QStringLiteral("'  0.5' is not a valid floating point value."));
        const QString comma = Path(QStringLiteral("comma.cry"));
        // The same matrix as Supplier with decimal commas, ending at the goal with no object
        // names. The report must still succeed and give 3,029 where the earlier one gave 3.029.
        test::WriteMatrixFile(comma, "3\n    1    3  0,5\n    0    1  0,9\n    0    0    1\nЦель");
        result = RunCli({QStringLiteral("matrix"), QStringLiteral("--detailed"),
                         QStringLiteral("--decimal-separator=,"), comma});
        QCOMPARE(result.ExitCode, 0);
        QVERIFY(result.Out.contains("[Матрица выборов. Число  объектов 3]\n"));
        QVERIFY(result.Out.contains("\n  3,029\n"));

        // A failing command keeps its lines on stdout and writes no file.
        const QString zero = Path(QStringLiteral("zero.cry"));
        // The helper's result is compared with the path to be sure the file was written. The zero
        // in the upper triangle is what makes the analysis divide by zero.
        QVERIFY(test::WriteMatrixFile(zero, "2\n    1    0\n    0    1\nЦель\nА\nБ") == zero);
        const QString notSaved = Path(QStringLiteral("not saved.rtf"));
        result = RunCli({QStringLiteral("matrix"), "--output=" + notSaved, zero});
        QCOMPARE(result.ExitCode, 1);
        // The goal line is printed before the division fails and must remain the only output.
        QCOMPARE(result.Out, QByteArray("       Цель анализа (или критерий оценки) - Цель\n"));
        QCOMPARE(LastLine(result.Err), QStringLiteral("Floating point division by zero."));
        QVERIFY(!QFile::exists(notSaved));

        // The hierarchy folder given as a folder or as any of its files.
        QDir(Path(QStringLiteral("Car"))).removeRecursively();
        // The folder must exist before the loop encodes its files into it.
        QVERIFY(QDir().mkpath(Path(QStringLiteral("Car"))));
        const QStringList entries =
            QDir(SamplesDir() + QStringLiteral("/Car")).entryList(QDir::Files);
        for (const QString& entry : entries) {
            const QString plain = SamplesDir() + QStringLiteral("/Car/") + entry;
            QString out = Path(QStringLiteral("Car/") + entry);
            out.replace(QLatin1String(".txt"), QLatin1String(".cry"));
            QCOMPARE(RunCli({QStringLiteral("encode"), plain, out}).ExitCode, 0);
        }
        const test::CliResult byFolder =
            RunCli({QStringLiteral("hierarchy"), Path(QStringLiteral("Car"))});
        QCOMPARE(byFolder.ExitCode, 0);
        QVERIFY(byFolder.Out.startsWith("       Цель анализа - Выбор автомобиля\n"));
        QVERIFY(byFolder.Out.contains("Рено Логан"));
        // The last file is not the criteria matrix, so the command has to find the rest of the
        // hierarchy from the folder the file lies in.
        const QString anyFile =
            QDir(Path(QStringLiteral("Car"))).entryInfoList(QDir::Files).last().filePath();
        QCOMPARE(RunCli({QStringLiteral("hierarchy"), anyFile}).Out, byFolder.Out);
    }
};

// Starts the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
