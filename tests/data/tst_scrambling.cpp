// SPDX-License-Identifier: MIT
#include "kelm/data/Cp1251.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/Scrambling.h"

#include "TestFiles.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace kelm;

/// The codec, the key and the byte-level loading steps. The loading cases pin the key to
/// "abcdef" through KELM_SCRAMBLE_KEY so that their bytes can be written out literally.
class TestScrambling : public QObject
{
    Q_OBJECT

private:
    // The value of KELM_SCRAMBLE_KEY before the first test. It is put back only if hadKey_ is
    // true.
    QByteArray savedKey_;
    bool hadKey_ = false;

    void SetKey(const QByteArray& key) { qputenv("KELM_SCRAMBLE_KEY", key); }
    // Puts the variable back as initTestCase found it. One that was not set is removed, so that
    // set and unset stay distinct.
    void RestoreKey()
    {
        if (hadKey_)
            qputenv("KELM_SCRAMBLE_KEY", savedKey_);
        else
            qunsetenv("KELM_SCRAMBLE_KEY");
    }

private slots:
    void initTestCase()
    {
        // Runs once, before any test calls SetKey; read later, the variable could already hold a
        // test's key.
        hadKey_ = qEnvironmentVariableIsSet("KELM_SCRAMBLE_KEY");
        savedKey_ = qgetenv("KELM_SCRAMBLE_KEY");
    }
    // Qt Test calls this after each test function and after each data row, so a key set by one row
    // never reaches the next. A test that depends on a certain key has to set it itself.
    void cleanup() { RestoreKey(); }

    void cp1251RoundTripsEveryByte()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString text = FromCp1251(all);
        QCOMPARE(text.size(), 256);
        // Starts at 0 so that the -1 expected below, meaning that every character had a byte, can
        // only come from the call.
        qsizetype unmapped = 0;
        QCOMPARE(ToCp1251(text, &unmapped), all);
        QCOMPARE(unmapped, qsizetype(-1));

        // The code page assigns no character to 0x98. It maps to the control character of the same
        // number, without which the round trip would lose this byte.
        QCOMPARE(text[0x98].unicode(), u'\u0098');
        QCOMPARE(text[0xC0], QChar(u'А'));
        QCOMPARE(text[0xFF], QChar(u'я'));
        QCOMPARE(text[0xA8], QChar(u'Ё'));
        QCOMPARE(text[0xB8], QChar(u'ё'));
        QCOMPARE(text[0xB9], QChar(u'№'));
        QCOMPARE(text[0x88], QChar(u'€'));
        // Converted in blocks: every start and end within one gives the same characters.
        for (int from = 0; from < 9; ++from)
            QCOMPARE(FromCp1251(QByteArrayView(all).sliced(from, 256 - 2 * from)),
                     text.sliced(from, 256 - 2 * from));

        // Where Qt carries an ICU codec, the table must agree with it byte for byte.
        QStringDecoder icu("windows-1251");
        if (icu.isValid())
            QCOMPARE(text, QString(icu(all)));
    }

    void cp1251Unmapped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The index in the text of the first character that has no byte, or -1. Later ones are
        // replaced by "?" too but not reported.
        QTest::addColumn<qsizetype>("position");
        QTest::newRow("all mapped")
            << QStringLiteral("Aя №") << QByteArray("A\xFF \xB9") << qsizetype(-1);
        QTest::newRow("greek letter") << QStringLiteral("AΩb") << QByteArray("A?b") << qsizetype(1);
        QTest::newRow("first of two reported")
            << QStringLiteral("ab∑cΩ") << QByteArray("ab?c?") << qsizetype(2);
        // The emoji is a surrogate pair, two QChars, yet it must give one "?" and not two.
        QTest::newRow("beyond the BMP is one character")
            << QStringLiteral("😀x") << QByteArray("?x") << qsizetype(0);
    }
    void cp1251Unmapped()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, position);
        qsizetype unmapped = 0;
        QCOMPARE(ToCp1251(text, &unmapped), bytes);
        QCOMPARE(unmapped, position);
    }

    void cp1251EachStringsShareSafely()
    {
        // The strings share one block: each stays itself while another is written to, and
        // the last one left may grow over its dead neighbours' characters or move.
        const QByteArrayView texts[] = {"", "\xca\x31", "", "second", "\xff"};
        QStringList names = FromCp1251Each(texts);
        QCOMPARE(names, QStringList({QString(), u"К1"_qs, QString(), u"second"_qs, u"я"_qs}));
        QVERIFY(names[0].isEmpty());

        // In a shared block "я" comes after this string, so growing in place would overwrite
        // names[4]. Comparing the whole list afterwards shows damage to any neighbour.
        names[3].append(QString(64, u'x'));
        names[1].prepend(u'>');
        QCOMPARE(names, QStringList({QString(), u">К1"_qs, QString(),
                                     u"second"_qs + QString(64, u'x'), u"я"_qs}));

        // The last holder of the block, a string in its middle: "я" after it is gone.
        QString middle = FromCp1251Each(texts)[3];
        // The temporary list died with the previous statement, so no other string holds the block
        // and this one may reuse it.
        middle.append(u'!');
        QCOMPARE(middle, u"second!"_qs);
        middle.append(QString(1000, u'y'));
        middle.prepend(u"<<"_qs);
        // 2 + 7 + 1000 characters less 999 leaves ten: "<<", "second!" and one "y".
        middle.chop(999);
        QCOMPARE(middle, u"<<second!y"_qs);

        QCOMPARE(FromCp1251Each(std::span(texts).first(1)), QStringList({QString()}));
        QCOMPARE(FromCp1251Each({}), QStringList());
    }

    void keyFromEnvironment()
    {
        qunsetenv("KELM_SCRAMBLE_KEY");
        // With the variable unset this is the built-in key. Only its form is checked, the same six
        // lowercase letters that a key from the environment must have.
        const QByteArray built = ScrambleKey();
        QCOMPARE(built.size(), 6);
        for (const char c : built)
            QVERIFY(c >= 'a' && c <= 'z');

        SetKey("qwerty");
        QCOMPARE(ScrambleKey(), QByteArray("qwerty"));
        // Each byte is XORed with the key byte at its position: 'A' ^ 'q' is 41 ^ 71 = 30, "0".
        // The seventh byte meets 'q' again, which shows the key repeating after six.
        QCOMPARE(Scramble("AAAAAAA"), QByteArray("06$3580"));
        SetKey("");
        QCOMPARE(ScrambleKey(), built);
    }

    void invalidKey_data()
    {
        QTest::addColumn<QByteArray>("key");
        // The first two keys break only the length rule; the other three have six characters, so
        // only the check of each character can refuse them.
        QTest::newRow("too short") << QByteArray("abc");
        QTest::newRow("too long") << QByteArray("abcdefg");
        QTest::newRow("capital letter") << QByteArray("Abcdef");
        QTest::newRow("digit") << QByteArray("abcde1");
        QTest::newRow("blank") << QByteArray("abc ef");
    }
    void invalidKey()
    {
        QFETCH(QByteArray, key);
        SetKey(key);
        const QString expected =
            QStringLiteral("KELM_SCRAMBLE_KEY must be six lowercase ASCII letters, not '%1'")
                .arg(QString::fromLatin1(key));
        // The key is checked wherever it is used, not just when asked for, and all three calls
        // must throw the same message with the bad key quoted in it.
        for (const auto& use : {std::function<void()>([] { ScrambleKey(); }),
                                std::function<void()>([] { Unscramble("x"); }),
                                std::function<void()>([] { Scramble("x"); })}) {
            try {
                use();
                QFAIL("an invalid key was accepted");
            } catch (const std::runtime_error& e) {
                QCOMPARE(QString::fromUtf8(e.what()), expected);
            }
        }
    }

    void unscramble_data()
    {
        // Key "abcdef". The plain bytes "AB" scramble to 20 20; 'n' at position 2 scrambles
        // to CR, 'i' there to LF, 'c' there to NUL.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("scrambled CR LF pair stays")
            << QByteArray::fromHex("20200D0A") << QByteArray("ABnn");
        // The LF is put in before the key is applied, so it takes a key position of its own: 0D ^
        // 'c' and 0A ^ 'd' both give "n", then 27 ^ 'e' is "B" and 21 ^ 'f' is "G". Without the
        // shift, 27 would meet 'd'.
        QTest::newRow("lone CR gains LF and shifts the key")
            << QByteArray::fromHex("20200D2721") << QByteArray("ABnnBG");
        QTest::newRow("lone LF gains CR and shifts the key")
            << QByteArray::fromHex("20200A2721") << QByteArray("ABnnBG");
        // Neither byte pairs with the other in this order, so each is widened. Seven bytes result,
        // and the last one, 20, meets the key's 'a' again and gives "A".
        QTest::newRow("LF CR gives CR LF CR LF")
            << QByteArray::fromHex("20200A0D20") << QByteArray("ABnnhlA");
        QTest::newRow("CR as the last byte") << QByteArray::fromHex("200D") << QByteArray("Aoi");
        // The cut comes before unscrambling here; in the next row the file byte 63 becomes NUL
        // only after the XOR with 'c'.
        QTest::newRow("NUL in the file cuts the rest")
            << QByteArray::fromHex("2020002721") << QByteArray("AB");
        QTest::newRow("plain NUL cuts the rest")
            << QByteArray::fromHex("2020632721") << QByteArray("AB");
    }
    void unscramble()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, plain);
        SetKey("abcdef");
        QCOMPARE(Unscramble(file), plain);
    }

    void scrambleRefuses_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("readable text")
            << QByteArray("3\r\n    1\r\n\xD6\xE5\xEB\xFC") << qsizetype(-1) << 0 << 0;
        // A plain byte equal to its key byte scrambles to NUL, where reading would stop. Offsets
        // count from 0, lines and columns from 1.
        QTest::newRow("key byte gives NUL") << QByteArray("ABc") << qsizetype(2) << 1 << 3;
        QTest::newRow("key byte ^ 0D gives CR") << QByteArray("ABn") << qsizetype(2) << 1 << 3;
        QTest::newRow("key byte ^ 0A gives LF") << QByteArray("ABi") << qsizetype(2) << 1 << 3;
        // Offset 7 meets key position 7 % 6 = 1, 'b', and 'b' ^ 'b' is NUL. The column starts
        // again after CR LF.
        QTest::newRow("on the second line") << QByteArray("1234\r\nXb") << qsizetype(7) << 2 << 2;
        // NUL ^ 'f' is 66, harmless in the file, but unscrambling would bring the NUL back and cut
        // the text there.
        QTest::newRow("plain NUL ends the text")
            << QByteArray("12\r\n3\0", 6) << qsizetype(5) << 2 << 2;
        QTest::newRow("lone LF stays inside its line")
            << QByteArray("12\n3e") << qsizetype(4) << 1 << 5;
    }
    void scrambleRefuses()
    {
        QFETCH(QByteArray, plain);
        QFETCH(qsizetype, offset);
        QFETCH(int, line);
        QFETCH(int, column);
        SetKey("abcdef");
        ScrambleRefusal refusal;
        const QByteArray scrambled = Scramble(plain, &refusal);
        QCOMPARE(refusal.Offset, offset);
        if (offset < 0) {
            QCOMPARE(Unscramble(scrambled), plain);
            // These three bytes would be cut or widened by Unscramble, so a result without them
            // reads back unchanged.
            QVERIFY(!scrambled.contains('\0') && !scrambled.contains('\r') &&
                    !scrambled.contains('\n'));
        } else {
            QVERIFY(scrambled.isEmpty());
            QCOMPARE(refusal.Line, line);
            QCOMPARE(refusal.Column, column);
        }
    }

    void loadFileSplitsLines_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("empty text is one empty line") << QByteArray() << QList<QByteArray>{""};
        QTest::newRow("lone CR and LF stay in the line")
            << QByteArray("A\rB\nC\r\nD") << QList<QByteArray>{"A\rB\nC", "D"};
        QTest::newRow("final CR LF ends with an empty line")
            << QByteArray("3\r\n\r\n") << QList<QByteArray>{"3", "", ""};
        QTest::newRow("CR before CR LF stays in the line")
            << QByteArray("A\r\r\nB\r") << QList<QByteArray>{"A\r", "B\r"};
        // The 904 bytes over the limit are dropped, not carried into the next line; a line of
        // exactly 4096 stays whole.
        QTest::newRow("line cut after 4096 bytes")
            << (QByteArray(5000, 'X') + "\r\n" + QByteArray(4096, 'Y'))
            << QList<QByteArray>{QByteArray(4096, 'X'), QByteArray(4096, 'Y')};
    }
    /// Each text read three ways: as a file that fits one read, as one that a folder
    /// listing told to be a regular file, and followed by a line long enough that it takes
    /// several reads (so that the lines are made as the bytes come).
    void loadFileSplitsLines()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QList<QByteArray>, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.cry"));
        const QByteArray longLine(200 * 1024, 'Z');
        for (const bool longer : {false, true}) {
            // No key is set here. Plain text can only clash with a lowercase key through bytes 60
            // to 7F, and these texts have none, so any valid key scrambles them.
            test::WriteBytes(path, Scramble(longer ? plain + "\r\n" + longLine : plain));
            QList<QByteArray> expected = lines;
            // The added CR LF ends the last line of the plain text, so the long line is one more
            // line, itself cut to the limit.
            if (longer)
                expected.append(longLine.left(TMatrixTextReader::MaxLineLength));
            for (const bool listed : {false, true}) {
                TMatrixTextReader reader;
                reader.LoadFile(path, listed);
                for (int k = 0; k < expected.size(); ++k)
                    QCOMPARE(reader.Line(k), expected[k]);
                // An index past the last line or below zero gives an empty line, not an error.
                QCOMPARE(reader.Line(int(expected.size())), QByteArray());
                QCOMPARE(reader.Line(-1), QByteArray());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestScrambling)
#include "tst_scrambling.moc"
