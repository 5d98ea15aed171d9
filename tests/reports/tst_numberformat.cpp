// SPDX-License-Identifier: MIT
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <QTest>

#include <limits>

using namespace kelm;

// Pins how report numbers, result names and error texts become strings. The two number formats
// round differently and cannot be swapped: FormatFixed rounds halves away from zero and drops the
// sign of a zero result, while FormatWhole rounds halves to even and keeps that sign, so 2.5 gives
// 3 in the one and 2 in the other. A width is a minimum, and a longer number is printed whole.
// Each slot ending in _data supplies the rows for the slot named without that ending.
class NumberFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void fixed_data();
    void fixed();
    void wholes_data();
    void wholes();
    void integers();
    void resultName_data();
    void resultName();
    void boxMessage_data();
    void boxMessage();
};

void NumberFormatTest::fixed_data()
{
    // Qt Test checks a value's type against its column, so the inputs need the L suffix or a cast;
    // a plain double literal would not match.
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar point('.');
    QTest::newRow("half rounds away from zero") << 0.0625L << 7 << 3 << point << "  0.063";
    QTest::newRow("negative half away from zero") << -0.0625L << 7 << 3 << point << " -0.063";
    // The sign is settled after rounding: -0.0004 becomes 0.000 and loses it, while -0.0005
    // becomes -0.001 and keeps it.
    QTest::newRow("tiny negative prints without sign") << -0.0004L << 7 << 3 << point << "  0.000";
    QTest::newRow("negative zero") << -0.0L << 7 << 3 << point << "  0.000";
    QTest::newRow("negative half at last place") << -0.0005L << 7 << 3 << point << " -0.001";
    QTest::newRow("lambda max") << 3.0291L << 7 << 3 << point << "  3.029";
    QTest::newRow("comma separator") << 3.0291L << 7 << 3 << QChar(',') << "  3,029";
    // The carry adds a digit, so only one blank of padding is left in the seven characters.
    QTest::newRow("carry into a new digit") << 9.9996L << 7 << 3 << point << " 10.000";
    QTest::newRow("wider than the field is not cut")
        << 1234567.891L << 7 << 3 << point << "1234567.891";
    QTest::newRow("five-three field") << 0.0251L << 5 << 3 << point << "0.025";
    QTest::newRow("no decimals, no separator") << 9.0L << 6 << 0 << QChar(',') << "     9";
    QTest::newRow("no decimals half up") << 2.5L << 6 << 0 << point << "     3";
    QTest::newRow("no decimals negative half") << -2.5L << 6 << 0 << point << "    -3";
    QTest::newRow("below one half no decimals") << 0.4L << 6 << 0 << point << "     0";
    // The 18-digit reduction: the double nearest 0.1235 lies below it by more than the 18th
    // digit, the extended one by less.
    QTest::newRow("double below a half stays below")
        << static_cast<long double>(0.1235) << 7 << 3 << point << "  0.123";
    // Where long double is no wider than double, this row and the one above would hold the same
    // value and yet expect different results.
    QTest::newRow("extended within 18 digits of a half") << 0.1235L << 7 << 3 << point << "  0.124";
    QTest::newRow("max-abs component just below one")
        << static_cast<long double>(0.99999999999999989) << 7 << 3 << point << "  1.000";
    QTest::newRow("large value beyond 18 digits")
        << 1e20L << 0 << 0 << point << "100000000000000000000";
    QTest::newRow("zero width") << 0.5L << 0 << 3 << point << "0.500";
    // Infinity has no digits to round but is still padded to the field.
    QTest::newRow("infinity") << std::numeric_limits<long double>::infinity() << 7 << 3 << point
                              << "    INF";
}

void NumberFormatTest::fixed()
{
    QFETCH(long double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(FormatFixed(value, width, decimals, separator), expected);
    // The label shows that AppendFixed keeps what the line holds and pads the number alone: 0.025
    // in a field of 5 follows the label without a blank.
    QString line = QStringLiteral("О.1");
    AppendFixed(line, value, width, decimals, separator);
    QCOMPARE(line, QStringLiteral("О.1") + expected);
}

void NumberFormatTest::wholes_data()
{
    QTest::addColumn<long double>("whole");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0L << "0";
    QTest::newRow("negative zero keeps its sign") << -0.0L << "-0";
    QTest::newRow("half to even, down") << 2.5L << "2";
    QTest::newRow("half to even, up") << 3.5L << "4";
    QTest::newRow("negative half to even") << -2.5L << "-2";
    // This value needs 60 bits of mantissa; a 53-bit double would turn it into 1e18 and print 19
    // digits.
    QTest::newRow("largest of 18 digits") << 999999999999999999.0L << "999999999999999999";
    QTest::newRow("19 digits") << 1e18L << "1000000000000000000";
    // 2 to the power 70 exceeds any 64-bit integer, yet all 22 digits must be exact.
    QTest::newRow("beyond 64 bits") << 0x1p70L << "1180591620717411303424";
    QTest::newRow("negative, many digits") << -1e25L << "-10000000000000000000000000";
}

void NumberFormatTest::wholes()
{
    QFETCH(long double, whole);
    QFETCH(QString, expected);
    QCOMPARE(FormatWhole(whole), expected);
}

void NumberFormatTest::integers()
{
    // The sign counts towards the width, so -5 in three characters gets one blank.
    QCOMPARE(FormatInt(2, 7), QStringLiteral("      2"));
    QCOMPARE(FormatInt(12, 2), QStringLiteral("12"));
    QCOMPARE(FormatInt(123, 2), QStringLiteral("123"));
    QCOMPARE(FormatInt(-5, 3), QStringLiteral(" -5"));
    QCOMPARE(PadLeft(QStringLiteral("O.10"), 4), QStringLiteral("O.10"));
    QCOMPARE(PadLeft(QStringLiteral("O.1"), 7), QStringLiteral("    O.1"));
}

void NumberFormatTest::resultName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The expected name is the file name cut one character before the first "cry", which normally
    // drops the dot. In "decry.cry" the match is at index 2, so one character, "d", remains. A
    // match at the very start, or none at all, gives an empty name.
    QTest::newRow("plain") << "/data/Supplier.cry"
                           << "Supplier";
    QTest::newRow("dots in the stem") << "a.b.cry"
                                      << "a.b";
    QTest::newRow("first occurrence counts") << "/x/decry.cry"
                                             << "d";
    QTest::newRow("at the start") << "cry.cry"
                                  << "";
    QTest::newRow("case-sensitive") << "SUPPLIER.CRY"
                                    << "";
    QTest::newRow("no match") << "data.txt"
                              << "";
    QTest::newRow("folder names do not count") << "/cry/x.cry"
                                               << "x";
}

void NumberFormatTest::resultName()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(ResultNameOf(path), expected);
}

void NumberFormatTest::boxMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    // In these rows the last character decides: a letter of either alphabet or a slash gets a full
    // stop, while closing punctuation and an apostrophe leave the text as it is.
    QTest::newRow("letter gets a full stop") << "Range check error"
                                             << "Range check error.";
    QTest::newRow("apostrophe kept") << "'x'"
                                     << "'x'";
    QTest::newRow("full stop kept") << "Done."
                                    << "Done.";
    QTest::newRow("exclamation mark kept") << "Stop!"
                                           << "Stop!";
    QTest::newRow("closing parenthesis kept") << "(x)"
                                              << "(x)";
    QTest::newRow("slash gets one") << "a/"
                                    << "a/.";
    QTest::newRow("Cyrillic letter gets one") << "Ошибка"
                                              << "Ошибка.";
}

void NumberFormatTest::boxMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(BoxMessage(message), expected);
}

QTEST_GUILESS_MAIN(NumberFormatTest)
#include "tst_numberformat.moc"
