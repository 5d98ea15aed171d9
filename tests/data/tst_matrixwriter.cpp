// SPDX-License-Identifier: MIT
#include "kelm/data/Completion.h"
#include "kelm/data/Cp1251.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/MatrixWriter.h"
#include "kelm/data/Scrambling.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <random>

using namespace kelm;

// Round-trip and refusal tests for the matrix writer. EncodeMatrix takes completed judgements,
// EncodeMatrixFields takes the fields as a file holds them, and EncodeMatrixText takes the text of
// a whole file; each gives a variant of scrambled bytes or a refusal. Matrix bytes are written to
// a temporary directory and come back through ReadMatrixFile, while text bytes are unscrambled in
// memory. Refusals are checked by reason and place, with expectations that depend on the key
// computed from ScrambleKey. The two declarations here let the reason enums stand in QtTest data
// columns.
Q_DECLARE_METATYPE(kelm::TextRefusalReason)
Q_DECLARE_METATYPE(kelm::MatrixRefusalReason)

namespace
{

/// A completed matrix of scale judgements: the upper triangle as a file holds it (k, or
/// "0.k" for 1/k), completed as reading does.
TReal2DArray RandomJudgements(int n, std::mt19937& random)
{
    // The lower triangle stays 0 until the completion fills it, so callers get a full matrix that
    // can be compared exactly with one that was read and completed.
    TReal2DArray raw(size_t(n), TReal1DArray(size_t(n), 0.0));
    for (int i = 0; i < n; ++i) {
        raw[size_t(i)][size_t(i)] = 1;
        for (int j = i + 1; j < n; ++j) {
            const int code = int(random() % 17u);
            // Codes 0 to 8 give 1 to 9, and codes 9 to 16 give 0.2 to 0.9, the file's spelling of
            // 1/2 to 1/9. For example, code 11 gives 0.4, which the completion turns into 1/4.
            raw[size_t(i)][size_t(j)] = code < 9 ? code + 1 : (code - 7) / 10.0;
        }
    }
    CompleteJudgementMatrix(raw, n);
    return raw;
}

// Gives 1 to 14 characters, never an empty text. Each character comes from the lowercase pool with
// probability lowercaseShare, otherwise from the other pool. Both pools lie within Windows-1251,
// so a refusal of such a text cannot come from the code page. The second pool has a space, so
// leading and trailing spaces must survive the round trip too.
QString RandomText(std::mt19937& random, double lowercaseShare)
{
    static const QString others =
        QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяё"
                       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ .,-");
    const QString lowercase = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString text;
    const int length = 1 + int(random() % 14u);
    // The standard fixes the sequence of mt19937 but not the output of its distributions, so the
    // same seed may give different texts with another standard library.
    std::uniform_real_distribution<double> share(0, 1);
    for (int k = 0; k < length; ++k) {
        const QString& pool = share(random) < lowercaseShare ? lowercase : others;
        text += pool[qsizetype(random() % uint(pool.size()))];
    }
    return text;
}

/// Where the key would first spoil the goal and names (CR LF before each) if they began at
/// offset alignment of the file, counted by brute force; -1 if nowhere.
qsizetype FirstClash(const QString& goal, const QStringList& names, int alignment)
{
    // The key repeats every six bytes, so alignments 0 to 5 cover every case. A byte clashes if it
    // is NUL or if its XOR with the key byte gives NUL, CR or LF; a text byte equal to its key
    // byte gives NUL.
    const QByteArray key = ScrambleKey();
    QByteArray tail = "\r\n" + ToCp1251(goal);
    for (const QString& name : names)
        tail += "\r\n" + ToCp1251(name);
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const char b = tail[i];
        const char k = key[(alignment + i) % 6];
        const char scrambled = char(b ^ k);
        if (b == 0 || scrambled == 0 || scrambled == '\r' || scrambled == '\n')
            return i;
    }
    return -1;
}

// Exact comparison with no tolerance, which is possible because both sides went through the same
// completion.
bool SameMatrix(const TReal2DArray& a, const TReal2DArray& b)
{
    return a == b;
}

} // namespace

// QtTest runs each private slot as a test, and a slot named with the suffix _data fills the table
// for the slot of the same name. QFETCH finds a column by the name and type given to addColumn, so
// the two must be changed together.
class TestMatrixWriter : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests and deleted with the test object. Each test writes its file before
    // reading it, so none depends on what another left behind.
    QTemporaryDir dir_;

    /// Writes the bytes and reads them back as the commands do, completed.
    TMatrixFile ReadBack(const QByteArray& bytes, QChar separator)
    {
        // Each call overwrites the same file. The separator must be the one the bytes were encoded
        // with. The completion then works on RawMatrix in place, so callers see judgements and not
        // the fields as read; fieldsAsTheyStandReadBack compares the fields themselves.
        const QString path = dir_.filePath(QStringLiteral("written.cry"));
        test::WriteBytes(path, bytes);
        TMatrixFile file = ReadMatrixFile(path, SeparatorByte(separator));
        CompleteJudgementMatrix(file.RawMatrix, file.Order);
        return file;
    }

private slots:
    void randomMatricesReadBackOrHaveNoAlignment()
    {
        std::mt19937 random(20261222);
        int written = 0;
        int refused = 0;
        // Lowercase letters provoke clashes with the key, so a growing share of them leads from
        // texts that can be written to texts that are refused. As run picks both, shares 0 and 0.3
        // go with the point and shares 0.1 and 0.6 with the comma.
        const double lowercaseShares[] = {0, 0.1, 0.3, 0.6};
        for (int run = 0; run < 400; ++run) {
            const int n = 1 + int(random() % 15u);
            const QChar separator = run % 2 ? QLatin1Char(',') : QLatin1Char('.');
            const double share = lowercaseShares[run % 4];
            const TReal2DArray judgements = RandomJudgements(n, random);
            const QString goal = RandomText(random, share);
            QStringList names;
            for (int k = 0; k < n; ++k)
                names.append(RandomText(random, share));
            const QString what = QStringLiteral("run %1, order %2").arg(run).arg(n);

            // By brute force over the six places of the goal and names relative to the key.
            bool aligns = false;
            qsizetype furthest = -1;
            // Stops at the first alignment without a clash. Then furthest covers only the
            // alignments tried so far, which does no harm because it is used only after the check
            // that none exists.
            for (int alignment = 0; alignment < 6 && !aligns; ++alignment) {
                const qsizetype clash = FirstClash(goal, names, alignment);
                aligns = clash < 0;
                furthest = std::max(furthest, clash);
            }
            const auto encoded = EncodeMatrix(judgements, goal, names, separator);
            if (const auto* refusal = std::get_if<TMatrixRefusal>(&encoded)) {
                ++refused;
                QVERIFY2(refusal->Reason == MatrixRefusalReason::NoAlignment, qPrintable(what));
                QVERIFY2(!aligns, qPrintable(what + QStringLiteral(": an alignment exists")));
                // The named place is the furthest first clash, as line, column and character.
                QStringList lines = QStringList{goal} + names;
                // Turns an offset in the joined bytes into an item and a column; one byte per
                // character makes this possible. With goal AB and first name CD, the bytes are CR
                // LF A B CR LF C D. A clash at 7 gives at = 5, then 5 - 4 = 1 in item 1, so column
                // 2, the D. The clash must lie on a character, not on a line break.
                qsizetype at = furthest - 2;
                int item = 0;
                while (at >= lines[item].size() + 2) {
                    at -= lines[item].size() + 2;
                    ++item;
                }
                QCOMPARE(refusal->Item, item);
                QCOMPARE(refusal->Line, n + 2 + item);
                QCOMPARE(refusal->Column, int(at) + 1);
                QCOMPARE(refusal->Character, char32_t(lines[item][at].unicode()));
                continue;
            }
            ++written;
            const TMatrixFile file = ReadBack(std::get<QByteArray>(encoded), separator);
            QCOMPARE(file.Order, n);
            QVERIFY2(SameMatrix(file.RawMatrix, judgements), qPrintable(what));
            QCOMPARE(file.Goal, goal);
            QCOMPARE(file.Names, names);
        }
        // Both outcomes must occur, or the property says nothing about one of them.
        QVERIFY(written > 0);
        QVERIFY(refused > 0);
    }

    void valuesOffTheScale_data()
    {
        QTest::addColumn<double>("upper");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("a fraction above 1") << 2.5 << QChar(u',');
        // By the rule for "0.k", a field 0.4 above the diagonal means 1/4. The judgement 0.4 is
        // 1/2.5, so copying its digits into the file would bring back 0.25.
        QTest::newRow("the reciprocal of one") << 0.4 << QChar(u'.');
        QTest::newRow("1/k with k not whole") << 1 / 2.125 << QChar(u'.');
        QTest::newRow("five digits") << 12345.0 << QChar(u'.');
        QTest::newRow("an exponent") << 1e20 << QChar(u'.');
        QTest::newRow("a third, as a decimal") << 0.333333333333333 << QChar(u'.');
    }
    void valuesOffTheScale()
    {
        QFETCH(double, upper);
        QFETCH(QChar, separator);
        const TReal2DArray judgements{{1, upper}, {1 / upper, 1}};
        const auto encoded =
            EncodeMatrix(judgements, QStringLiteral("Цель"), {"A", "B"}, separator);
        QVERIFY(std::holds_alternative<QByteArray>(encoded));
        const TMatrixFile file = ReadBack(std::get<QByteArray>(encoded), separator);
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                const double wanted = judgements[size_t(i)][size_t(j)];
                const double read = file.RawMatrix[size_t(i)][size_t(j)];
                // The tolerance is relative, so it is as strict for the lower cell 1e-20 as for
                // the upper 1e20. It also accepts 1/3 for 0.333333333333333, which differs from it
                // by about one part in 10^15.
                QVERIFY2(std::fabs(read - wanted) <= 1e-12 * wanted,
                         qPrintable(QStringLiteral("%1 read back as %2").arg(wanted).arg(read)));
            }
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QList<QList<double>>>("matrix");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<MatrixRefusalReason>("reason");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");

        using R = MatrixRefusalReason;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QStringList two{"A", "B"};
        // Adds a 2 by 2 matrix with v above the diagonal and 1/v below it. Where both cells are
        // bad, as with v = 0 and 1/v infinite, the refusal must still name row 1, column 2. The
        // final 0 means that the place is a cell, not a line of the file.
        const auto upper = [&](const char* name, double v, R reason) {
            QTest::newRow(name) << QList<QList<double>>{{1, v}, {1 / v, 1}} << "G" << two << reason
                                << 1 << 2 << 0;
        };
        upper("upper NaN", nan, R::NotAJudgement);
        upper("upper infinity", inf, R::NotAJudgement);
        upper("upper zero", 0, R::NotAJudgement);
        upper("upper negative", -3, R::NotAJudgement);
        upper("1/10", 0.1, R::NotAJudgement);
        // A field is five characters wide, as the rows in fieldsAsTheyStandReadBack show. 12345
        // fits and so does 1E20, but 123456 has six significant digits and 1.23456 takes seven
        // characters, so neither fits without loss.
        upper("six digits", 123456, R::CannotHold);
        upper("too many decimals", 1.23456, R::CannotHold);
        upper("1/k with too many decimals", 1 / 2.34567, R::CannotHold);
        QTest::newRow("diagonal 2") << QList<QList<double>>{{2, 3}, {1.0 / 3, 1}} << "G" << two
                                    << R::NotAJudgement << 1 << 1 << 0;
        QTest::newRow("lower not the reciprocal") << QList<QList<double>>{{1, 3}, {0.5, 1}} << "G"
                                                  << two << R::NotReciprocal << 2 << 1 << 0;
        QTest::newRow("row too short")
            << QList<QList<double>>{{1, 3}, {1}} << "G" << two << R::Shape << 2 << 1 << 0;
        QTest::newRow("names fewer than the order")
            << QList<QList<double>>{{1, 3}, {1.0 / 3, 1}} << "G" << QStringList{"A"} << R::Shape
            << 0 << 0 << 0;
        const QList<QList<double>> fine{{1, 3}, {1.0 / 3, 1}};
        QTest::newRow("name outside Windows-1251")
            << fine << "G" << QStringList{"A", QStringLiteral("Б✓")} << R::NotInCodePage << 0 << 2
            << 6;
        QTest::newRow("line break in the goal")
            << fine << "Цель\nвторая" << two << R::LineBreak << 0 << 5 << 4;
        QTest::newRow("NUL in a name")
            << fine << "G" << QStringList{QString(QChar(0)), "B"} << R::LineBreak << 0 << 1 << 5;
        QTest::newRow("goal longer than a line")
            << fine << QString(4097, QChar(u'Ж')) << two << R::LineTooLong << 0 << 4097 << 4;
    }
    void refusals()
    {
        QFETCH(QList<QList<double>>, matrix);
        QFETCH(QString, goal);
        QFETCH(QStringList, names);
        QFETCH(MatrixRefusalReason, reason);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, line);
        TReal2DArray judgements;
        // Rows are copied at their own length, which keeps the short row short for the Shape case.
        for (const QList<double>& values : matrix)
            judgements.emplace_back(values.begin(), values.end());
        const auto encoded = EncodeMatrix(judgements, goal, names, QLatin1Char('.'));
        // This must come before std::get, which throws if the variant holds the other alternative.
        QVERIFY(std::holds_alternative<TMatrixRefusal>(encoded));
        const TMatrixRefusal refusal = std::get<TMatrixRefusal>(encoded);
        QCOMPARE(refusal.Reason, reason);
        QCOMPARE(refusal.Column, column);
        if (line == 0)
            QCOMPARE(refusal.Row, row);
        else
            QCOMPARE(refusal.Line, line);
    }

    void lowercaseSeparatorsMoveInTheirFields()
    {
        // A separator that the key can spoil is placed where it reads back, or the cell is
        // named with it.
        const QByteArray key = ScrambleKey();
        // A separator equal to a key letter turns into NUL wherever it meets that letter. 2.5
        // takes three of the five characters, so it has room to move within its field, while 2.125
        // fills the field. Either outcome passes, but a refusal must name the separator.
        for (const char letter : key) {
            const QChar separator = QLatin1Char(letter);
            for (const double upper : {2.5, 2.125, 1 / 2.5, 1 / 2.125}) {
                const TReal2DArray judgements{
                    {1, upper, 2}, {1 / upper, 1, upper}, {0.5, 1 / upper, 1}};
                const auto encoded = EncodeMatrix(judgements, "G", {"A", "B", "C"}, separator);
                if (const auto* refusal = std::get_if<TMatrixRefusal>(&encoded)) {
                    QCOMPARE(refusal->Reason, MatrixRefusalReason::FieldClash);
                    QCOMPARE(refusal->Character, char32_t(letter));
                    continue;
                }
                const TMatrixFile file = ReadBack(std::get<QByteArray>(encoded), separator);
                // QCOMPARE on doubles is fuzzy, to about one part in 10^12, unlike its exact
                // comparison of whole matrices elsewhere. The value stands in two rows, so the
                // separator has to find a place in both fields.
                QCOMPARE(file.RawMatrix[0][1], upper);
                QCOMPARE(file.RawMatrix[1][2], upper);
            }
        }
    }

    void fieldsAsTheyStandReadBack_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("lines");
        // A lower field off the reciprocal, a diagonal 2, a value off the scale.
        QTest::newRow("not reciprocal")
            << QChar(u'.')
            << QStringList{"3", "    1    3  2.7", "0.333    2    1", "    0    0    1"};
        // A fraction above the diagonal with a lower field that the completion overrides,
        // fractions on the diagonal, a negative judgement, an exponent, a bare separator.
        QTest::newRow("fractions and signs")
            << QChar(u',')
            << QStringList{"3", "  ,05  0,3  1E3", "    4   ,5 -2,5", "   12    0-,001"};
        QTest::newRow("order 1") << QChar(u'.') << QStringList{"1", "1.5E2"};
    }
    void fieldsAsTheyStandReadBack()
    {
        QFETCH(QChar, separator);
        QFETCH(QStringList, lines);
        const int order = lines.first().toInt();
        QStringList names;
        for (int k = 0; k < order; ++k)
            names << QStringLiteral("Элемент %1").arg(k + 1);
        const QString path =
            test::WriteMatrixFile(dir_.filePath(QStringLiteral("by-hand.cry")),
                                  test::Lines(lines + QStringList{"Цель"} + names));
        // Left uncompleted here, because the fields must be encoded and compared as they stand.
        // Completing first would overwrite the lower ones and hide a change in them.
        TMatrixFile original = ReadMatrixFile(path, SeparatorByte(separator));

        const auto encoded =
            EncodeMatrixFields(original.RawMatrix, original.Goal, original.Names, separator);
        QVERIFY(std::holds_alternative<QByteArray>(encoded));
        const QString written = dir_.filePath(QStringLiteral("fields.cry"));
        test::WriteBytes(written, std::get<QByteArray>(encoded));
        TMatrixFile file = ReadMatrixFile(written, SeparatorByte(separator));
        QCOMPARE(file.Order, order);
        QCOMPARE(file.RawMatrix, original.RawMatrix);
        QCOMPARE(file.Goal, QStringLiteral("Цель"));
        QCOMPARE(file.Names, names);
        // Once the raw fields match, both matrices are completed to show that they also mean the
        // same judgements.
        CompleteJudgementMatrix(original.RawMatrix, order);
        CompleteJudgementMatrix(file.RawMatrix, order);
        QCOMPARE(file.RawMatrix, original.RawMatrix);
    }

    void fieldRefusals_data()
    {
        QTest::addColumn<QList<QList<double>>>("fields");
        QTest::addColumn<MatrixRefusalReason>("reason");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        using R = MatrixRefusalReason;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // An empty upper or diagonal field divides by zero in the completion.
        QTest::newRow("upper empty")
            << QList<QList<double>>{{1, 0}, {0, 1}} << R::NotAJudgement << 1 << 2;
        // The zero at row 2, column 1 comes first but is not the one named: a zero below the
        // diagonal is allowed, since the completion overrides it.
        QTest::newRow("diagonal empty")
            << QList<QList<double>>{{1, 2}, {0, 0}} << R::NotAJudgement << 2 << 2;
        QTest::newRow("lower NaN")
            << QList<QList<double>>{{1, 2}, {nan, 1}} << R::NotAJudgement << 2 << 1;
        QTest::newRow("six digits")
            << QList<QList<double>>{{1, 2}, {123456, 1}} << R::CannotHold << 2 << 1;
        QTest::newRow("row too short") << QList<QList<double>>{{1, 2}, {1}} << R::Shape << 2 << 1;
    }
    void fieldRefusals()
    {
        QFETCH(QList<QList<double>>, fields);
        QFETCH(MatrixRefusalReason, reason);
        QFETCH(int, row);
        QFETCH(int, column);
        TReal2DArray cells;
        for (const QList<double>& values : fields)
            cells.emplace_back(values.begin(), values.end());
        const auto encoded = EncodeMatrixFields(cells, "G", {"A", "B"}, QLatin1Char('.'));
        QVERIFY(std::holds_alternative<TMatrixRefusal>(encoded));
        const TMatrixRefusal refusal = std::get<TMatrixRefusal>(encoded);
        QCOMPARE(refusal.Reason, reason);
        QCOMPARE(refusal.Row, row);
        QCOMPARE(refusal.Column, column);
    }

    void textRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextRefusalReason>("reason");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<uint>("character");
        const QByteArray key = ScrambleKey();
        using R = TextRefusalReason;
        // Offset counts positions in the text with CR LF line breaks, from 0, while line and
        // column count from 1. Here 1, 2, CR, LF, A take offsets 0 to 4, so the Ω is at 5,
        // although its index in the string is 4.
        QTest::newRow("outside Windows-1251")
            << QStringLiteral("12\nAΩ") << R::NotInCodePage << 5 << 2 << 2 << 0x3A9u;
        QTest::newRow("beyond the BMP, after one")
            << QStringLiteral("😀Ц\r\n😀") << R::NotInCodePage << 0 << 1 << 1 << 0x1F600u;
        QTest::newRow("beyond the BMP, on line 2")
            << QStringLiteral("Ц\r\nЖ😀") << R::NotInCodePage << 4 << 2 << 2 << 0x1F600u;
        // XOR undoes itself, so a character equal to key[i] becomes NUL at offset i, and key[i] ^
        // 0x0D becomes CR there. These rows need key bytes below 0x80, where Latin-1 and
        // Windows-1251 agree.
        QTest::newRow("scrambled to NUL") << QStringLiteral("12") + QLatin1Char(key[2])
                                          << R::ScrambledToNul << 2 << 1 << 3 << uint(key[2]);
        // The line break counts as two bytes, which puts the last character at offset 7, and 7 % 6
        // = 1 selects key[1]. A change to the text before it means choosing the key index again.
        QTest::newRow("scrambled to CR")
            << QStringLiteral("1234\n7") + QLatin1Char(char(key[1] ^ 0x0D)) << R::ScrambledToCr << 7
            << 2 << 2 << uint(key[1] ^ 0x0D);
        QTest::newRow("scrambled to LF after a lone CR")
            << QStringLiteral("1\r") + QLatin1Char(char(key[3] ^ 0x0A)) << R::ScrambledToLf << 3
            << 2 << 1 << uint(key[3] ^ 0x0A);
        QTest::newRow("NUL") << QStringLiteral("1\nA") + QChar(0) << R::Nul << 4 << 2 << 2 << 0u;
    }
    void textRefusals()
    {
        QFETCH(QString, text);
        QFETCH(TextRefusalReason, reason);
        QFETCH(int, offset);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(uint, character);
        const auto encoded = EncodeMatrixText(text);
        QVERIFY(std::holds_alternative<TTextRefusal>(encoded));
        const TTextRefusal refusal = std::get<TTextRefusal>(encoded);
        QCOMPARE(refusal.Reason, reason);
        QCOMPARE(refusal.Offset, qsizetype(offset));
        QCOMPARE(refusal.Line, line);
        QCOMPARE(refusal.Column, column);
        QCOMPARE(uint(refusal.Character), character);
    }

    void textLineBreaksBecomeCrLf()
    {
        // The input holds CR LF, a lone CR and a lone LF. Each must come out as one CR LF; in
        // particular, the existing pair must not be doubled.
        const auto encoded = EncodeMatrixText(QStringLiteral("1\r\n2\r3\n4 Ж"));
        QVERIFY(std::holds_alternative<QByteArray>(encoded));
        QCOMPARE(Unscramble(std::get<QByteArray>(encoded)),
                 ToCp1251(QStringLiteral("1\r\n2\r\n3\r\n4 Ж")));
        // The raw form keeps its bytes as they stand: a lone LF stays inside its line.
        const auto raw = EncodeMatrixBytes(QByteArray("1\n2\r\n3"));
        QVERIFY(std::holds_alternative<QByteArray>(raw));
        QCOMPARE(Unscramble(std::get<QByteArray>(raw)), QByteArray("1\n2\r\n3"));
    }
};

// Runs without a GUI application. The moc include has to stay after the class, because a class
// with Q_OBJECT defined in a source file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestMatrixWriter)
#include "tst_matrixwriter.moc"
