// SPDX-License-Identifier: MIT
#include "kelm/analysis/PlatformErrors.h"
#include "kelm/data/Cp1251.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/MatrixWriter.h"
#include "kelm/data/Scrambling.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelm;

namespace
{

/// Writes the matrix file of a plain text (lines joined by CR LF) as kelm-cli encode does.
/// False when the text would not read back, so that the fixture is no test.
bool WriteFixture(const QString& path, const QStringList& lines)
{
    // The encoder returns either the bytes or something else that tells of a refusal, so the
    // alternative is tested before std::get, which would throw on the wrong one. Callers wrap this
    // function in QVERIFY to stop at a bad fixture.
    const auto encoded = EncodeMatrixBytes(ToCp1251(lines.join(QStringLiteral("\r\n"))));
    if (!std::holds_alternative<QByteArray>(encoded))
        return false;
    test::WriteBytes(path, std::get<QByteArray>(encoded));
    return true;
}

// An empty result means that nothing was thrown, which lets a table use an empty error text for
// success. Exceptions not derived from std::runtime_error pass through and fail the test.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// Most cases write a small scrambled file with WriteFixture, read it with TMatrixTextReader or
// ReadMatrixFile, and compare either the values or the exact error text taken by ErrorOf. The
// reader is tested step by step first, the order line and then the cells, and after that the whole
// file with goal and names.
class TestMatrixFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void readOrder_data()
    {
        // For rows that are not valid the order column is a filler and is not compared.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("order");
        QTest::newRow("plain digits") << "3" << true << 3;
        QTest::newRow("leading blanks") << "   12" << true << 12;
        QTest::newRow("plus sign") << "+3" << true << 3;
        QTest::newRow("minus sign") << "-3" << true << -3;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot
        // be written as a negated int literal.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("dollar hex") << "$1F" << true << 31;
        QTest::newRow("x hex") << "x10" << true << 16;
        QTest::newRow("X hex") << "X10" << true << 16;
        QTest::newRow("0x hex") << "0x10" << true << 16;
        QTest::newRow("0X hex mixed case") << " 0XfF" << true << 255;
        // Eight hex digits are taken as the 32-bit pattern of the number, so values from $80000000
        // up come out negative; a ninth significant digit is an error.
        QTest::newRow("hex two's complement -1") << "$FFFFFFFF" << true << -1;
        QTest::newRow("hex two's complement min") << "$80000000" << true << int(-2147483647 - 1);
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "   " << false << 0;
        // Blanks are skipped before the number but not after it.
        QTest::newRow("trailing blank") << "3 " << false << 0;
        QTest::newRow("tab before") << "\t3" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("blank after sign") << "- 3" << false << 0;
        QTest::newRow("decimal point") << "3.0" << false << 0;
        QTest::newRow("one beyond largest") << "2147483648" << false << 0;
        QTest::newRow("one beyond smallest") << "-2147483649" << false << 0;
        QTest::newRow("hex beyond 32 bits") << "$100000000" << false << 0;
        QTest::newRow("hex prefix alone") << "$" << false << 0;
        QTest::newRow("0x alone") << "0x" << false << 0;
        QTest::newRow("signed hex") << "-$1" << false << 0;
        QTest::newRow("not a hex digit") << "$1G" << false << 0;
        // The file holds Windows-1251 bytes, while the message has to quote the line in UTF-8.
        QTest::newRow("Cyrillic quoted as UTF-8") << "три" << false << 0;
    }
    void readOrder()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        QFETCH(int, order);
        QVERIFY(WriteFixture(Path("order.cry"), {line, QStringLiteral("    1")}));
        TMatrixTextReader reader;
        reader.LoadFile(Path("order.cry"));
        if (valid) {
            QCOMPARE(reader.ReadOrder(), order);
        } else {
            // The message quotes the line as it was read, with its blanks, so '3 ' and '   ' can
            // be recognised in it.
            QCOMPARE(ErrorOf([&] { reader.ReadOrder(); }),
                     QStringLiteral("'%1' is not a valid integer value").arg(line));
        }
    }

    void orderLineQuotedAsCut()
    {
        // A line is cut to 4096 bytes on reading, and the message shows only what was kept: 4096
        // of the 5000 digits.
        QVERIFY(WriteFixture(Path("long.cry"), {QString(5000, QLatin1Char('1'))}));
        TMatrixTextReader reader;
        reader.LoadFile(Path("long.cry"));
        QCOMPARE(ErrorOf([&] { reader.ReadOrder(); }),
                 QStringLiteral("'%1' is not a valid integer value")
                     .arg(QString(4096, QLatin1Char('1'))));
    }

    void readMatrixRows_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QList<double>>("cells");
        QTest::addColumn<QString>("error");
        const QChar point = QLatin1Char('.');
        const QChar comma = QLatin1Char(',');
        // Builds the message for a field exactly as cut from the line, blanks included.
        const auto fieldError = [](const char* field) {
            return QStringLiteral("'%1' is not a valid floating point value")
                .arg(QString::fromUtf8(field));
        };

        // The cells come back raw: 0.5 stays 0.5 and the lower zeros stay empty, since completing
        // the matrix is a separate step.
        QTest::newRow("point fields")
            << 3 << QStringList{"    1    3  0.5", "    0    1  0.9", "    0    0    1"} << point
            << QList<double>{1, 3, 0.5, 0, 1, 0.9, 0, 0, 1} << QString();
        QTest::newRow("comma fields") << 2 << QStringList{"    1  0,5", "    0    1"} << comma
                                      << QList<double>{1, 0.5, 0, 1} << QString();
        // Fields are cut by position and need no blank between them: the second row splits into "
        // .5E1", "007  ", " 1.  ", " .   " and " 0.0 ", that is 5, 7, 1, 0 and 0. An exponent
        // letter without digits counts as exponent 0, so "  5E " is 5.
        QTest::newRow("number forms")
            << 5
            << QStringList{"  5E 1E+2 -2e-1  +.5  5.  ", " .5E1007   1.   .    0.0 ",
                           "    1    1    1    1    1", "    1    1    1    1    1",
                           "    1    1    1    1    1"}
            << point << QList<double>{5, 100, -0.2, 0.5, 5, 5, 7, 1, 0, 0, 1, 1, 1,
                                      1, 1,   1,    1,   1, 1, 1, 1, 1, 1, 1, 1}
            << QString();
        // No row is needed for order 0, so text that is not a number does no harm.
        QTest::newRow("order 0 reads no line")
            << 0 << QStringList{"GARBAGE"} << point << QList<double>{} << QString();
        QTest::newRow("negative order") << -1 << QStringList{} << point << QList<double>{}
                                        << QStringLiteral("Range check error");
        // The second field has only three characters left, "  2", and that still converts.
        QTest::newRow("short line: cut field converts")
            << 2 << QStringList{"    1  2", "    3    4"} << point << QList<double>{1, 2, 3, 4}
            << QString();
        QTest::newRow("short line: missing field") << 2 << QStringList{"    1", "    3    4"}
                                                   << point << QList<double>{} << fieldError("");
        // A line past the end of the file reads as empty, so its first field is quoted as ''.
        QTest::newRow("missing line")
            << 2 << QStringList{"    1    2"} << point << QList<double>{} << fieldError("");
        // Order 1 uses the first five characters of the line; what follows them is not looked at.
        QTest::newRow("long line read up to 5N")
            << 1 << QStringList{"    1junk"} << point << QList<double>{1} << QString();
        QTest::newRow("separator alone is zero")
            << 1 << QStringList{"  ,  "} << comma << QList<double>{0} << QString();
        QTest::newRow("point under comma")
            << 1 << QStringList{"  0.5"} << comma << QList<double>{} << fieldError("  0.5");
        QTest::newRow("comma under point")
            << 1 << QStringList{"  0,5"} << point << QList<double>{} << fieldError("  0,5");
        // Neither separator reads it: the search for the other one must not go round.
        QTest::newRow("both separators under point")
            << 1 << QStringList{" 1.,5"} << point << QList<double>{} << fieldError(" 1.,5");
        QTest::newRow("both separators under comma")
            << 1 << QStringList{" 1,.5"} << comma << QList<double>{} << fieldError(" 1,.5");
        QTest::newRow("blanks only")
            << 1 << QStringList{"     "} << point << QList<double>{} << fieldError("     ");
        QTest::newRow("blank inside")
            << 1 << QStringList{"1 2  "} << point << QList<double>{} << fieldError("1 2  ");
        QTest::newRow("blank after sign")
            << 1 << QStringList{"  - 1"} << point << QList<double>{} << fieldError("  - 1");
        // Only the blank is skipped around a number; a tab makes the field invalid.
        QTest::newRow("tab is no blank")
            << 1 << QStringList{"\t   1"} << point << QList<double>{} << fieldError("\t   1");
        QTest::newRow("exponent without mantissa")
            << 1 << QStringList{"  E5 "} << point << QList<double>{} << fieldError("  E5 ");
        QTest::newRow("two signs")
            << 1 << QStringList{"  +-1"} << point << QList<double>{} << fieldError("  +-1");
        QTest::newRow("Cyrillic quoted as UTF-8")
            << 1 << QStringList{"один "} << point << QList<double>{} << fieldError("один ");
        // Cut into fives, the line is "    1" and "9E999", and the second is beyond the range of a
        // double.
        QTest::newRow("beyond a double")
            << 2 << QStringList{"    19E999"} << point << QList<double>{}
            << QStringLiteral("Floating point overflow");
        // A zero mantissa stays zero whatever the exponent, so this is no overflow.
        QTest::newRow("zero with a huge exponent")
            << 1 << QStringList{"0E999"} << point << QList<double>{0} << QString();
        // The field "    x" comes before the overflowing "9E999", and the error reported is that
        // of the field further left.
        QTest::newRow("first error wins")
            << 2 << QStringList{"    x9E999"} << point << QList<double>{} << fieldError("    x");
    }
    void overflowingFieldIsAnArithmeticError()
    {
        // The same error type as an overflow in the analyses, whatever layer meets it.
        QVERIFY(WriteFixture(Path("overflow.cry"), {QStringLiteral("1"), QStringLiteral("9E999")}));
        TMatrixTextReader reader('.');
        reader.LoadFile(Path("overflow.cry"));
        TReal2DArray matrix;
        // The type is checked here because ErrorOf, used for the other rows, keeps only the
        // message.
        QVERIFY_THROWS_EXCEPTION(ArithmeticError, reader.ReadMatrixRows(1, matrix));
    }
    void readMatrixRows()
    {
        QFETCH(int, order);
        QFETCH(QStringList, lines);
        QFETCH(QChar, separator);
        QFETCH(QList<double>, cells);
        QFETCH(QString, error);
        // The rows start on the second line of a file, so a filler order line goes first. The
        // order itself is passed to ReadMatrixRows directly, without calling ReadOrder.
        QVERIFY(WriteFixture(Path("rows.cry"), QStringList{QStringLiteral("0")} + lines));
        TMatrixTextReader reader(SeparatorByte(separator));
        reader.LoadFile(Path("rows.cry"));
        // The 42 shows whether the matrix was touched: it must survive a failed read and be gone
        // after a good one, even for order 0.
        TReal2DArray matrix{{42.0}};
        const QString message = ErrorOf([&] { reader.ReadMatrixRows(order, matrix); });
        QCOMPARE(message, error);
        if (!error.isEmpty()) {
            QVERIFY(matrix == TReal2DArray{{42.0}}); // a failed read leaves the matrix alone
            return;
        }
        QCOMPARE(qsizetype(matrix.size()), qsizetype(order));
        // The cells are joined row by row to compare them with the flat list; the check of each
        // row's length keeps a wrong shape from passing.
        QList<double> read;
        for (const auto& row : matrix) {
            QCOMPARE(qsizetype(row.size()), qsizetype(order));
            read.append(QList<double>(row.begin(), row.end()));
        }
        QCOMPARE(read, cells);
    }

    // Both order lines mean 2147483647. A reader that set aside the whole matrix first would ask
    // for about 4.6e18 cells; the expected error shows that it has to find the missing field
    // before that.
    void hostileOrderFailsAtItsFirstMissingField_data()
    {
        QTest::addColumn<QString>("orderLine");
        QTest::addColumn<QString>("matrixLine");
        QTest::addColumn<QString>("field");
        const QString fullLine = QString(QStringLiteral("    1")).repeated(820);
        QTest::newRow("one field") << "2147483647"
                                   << "    1"
                                   << "";
        // 4100 bytes cut to 4096: field 820 keeps one blank of its five.
        QTest::newRow("longest line") << "$7FFFFFFF" << fullLine << " ";
    }
    void hostileOrderFailsAtItsFirstMissingField()
    {
        QFETCH(QString, orderLine);
        QFETCH(QString, matrixLine);
        QFETCH(QString, field);
        QVERIFY(WriteFixture(Path("hostile.cry"), {orderLine, matrixLine}));
        QCOMPARE(ErrorOf([&] { ReadMatrixFile(Path("hostile.cry")); }),
                 QStringLiteral("'%1' is not a valid floating point value").arg(field));
    }

    void readMatrixFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QStringList>("names");
        // Byte 0x98 has no character in Windows-1251; it must still come through as U+0098 and go
        // back to the same byte.
        const QString unassigned = QString(QChar(0x98));
        // The goal and names keep their leading and trailing blanks and tabs. With order 2 there
        // are two names, so the seventh line is not taken.
        QTest::newRow("goal and names as written")
            << QStringList{"2",      "    1    3",    "    0    1", "  Выбор " + unassigned,
                           " Цена ", "№ 2\tКачество", "ignored"}
            << 2 << "  Выбор " + unassigned << QStringList{" Цена ", "№ 2\tКачество"};
        // Missing lines give an empty goal and empty names, and the list still has one entry per
        // item.
        QTest::newRow("ends after the matrix") << QStringList{"2", "    1    3", "    0    1"} << 2
                                               << QString() << QStringList{"", ""};
        // The goal is on the line after the last row, so with no rows it directly follows the
        // order.
        QTest::newRow("order 0 takes the goal from line 1")
            << QStringList{"0", "Цель", "Имя"} << 0 << "Цель" << QStringList{};
    }
    void readMatrixFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, order);
        QFETCH(QString, goal);
        QFETCH(QStringList, names);
        QVERIFY(WriteFixture(Path("file.cry"), lines));
        const TMatrixFile file = ReadMatrixFile(Path("file.cry"));
        QCOMPARE(file.Order, order);
        QCOMPARE(qsizetype(file.RawMatrix.size()), qsizetype(order));
        QCOMPARE(file.Goal, goal);
        QCOMPARE(file.Names, names);
        // The texts go back to the very bytes of the file.
        QCOMPARE(ToCp1251(file.Goal), ToCp1251(goal));
    }

    /// The names share one block of memory: a name written to, kept alone or grown must
    /// leave the others as read.
    void namesAreIndependentStrings()
    {
        // The empty second name lies between two others, where a wrong start or length would show
        // at once.
        QVERIFY(
            WriteFixture(Path("names.cry"), {"3", "    1    2    3", "    0    1    4",
                                             "    0    0    1", "Цель", "Первый", "", "Третий"}));
        QStringList names = ReadMatrixFile(Path("names.cry")).Names;
        QCOMPARE(names, (QStringList{"Первый", "", "Третий"}));
        // The first name is grown and then written to in place, and the second is replaced; the
        // third must not notice either.
        names[0].append(QStringLiteral(" и ещё"));
        names[0][0] = QLatin1Char('X');
        names[1] = QStringLiteral("Второй");
        QCOMPARE(names, (QStringList{"Xервый и ещё", "Второй", "Третий"}));

        // The list this name came from is gone by the end of the statement, so the text must stay
        // alive on its own. Shrinking, growing and squeezing it then forces the string to handle
        // its storage.
        QString kept = ReadMatrixFile(Path("names.cry")).Names.first();
        kept.resize(2);
        kept.append(QString(1000, QLatin1Char('z')));
        kept.squeeze();
        QCOMPARE(kept, QStringLiteral("Пе") + QString(1000, QLatin1Char('z')));
        // Adding in front of the last name must not write over the text of the name stored before
        // it.
        QString last = ReadMatrixFile(Path("names.cry")).Names.last();
        last.prepend(QStringLiteral("ab"));
        QCOMPARE(last, QStringLiteral("abТретий"));
    }

    void pathsThatAreNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("unreadable file") << "unreadable";
        QTest::newRow("empty path") << "empty";
    }
    void pathsThatAreNoFile()
    {
        QFETCH(QString, kind);
        // For "missing" nothing is created, so the path simply names no file.
        QString path = dir_.filePath(kind);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a FIFO to read normally waits until someone writes to it. Nobody does here,
            // so a reader that does not turn it away would hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("unreadable")) {
            // File permissions do not stop root from reading, so the row would prove nothing
            // there.
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            QVERIFY(WriteFixture(path, {QStringLiteral("1"), QStringLiteral("    1")}));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (kind == QLatin1String("empty")) {
            path.clear();
        }
        TMatrixTextReader reader;
        QCOMPARE(ErrorOf([&] { reader.LoadFile(path); }),
                 QStringLiteral("Cannot open file %1").arg(path));
        // As if a listing had told a file to be there, and this had been put in its place.
        QCOMPARE(ErrorOf([&] { reader.LoadFile(path, true); }),
                 QStringLiteral("Cannot open file %1").arg(path));
        // Reading the whole file must report the same error as the reader on its own.
        QCOMPARE(ErrorOf([&] { ReadMatrixFile(path); }),
                 QStringLiteral("Cannot open file %1").arg(path));
    }

    void emptyFileQuotesEmptyOrder()
    {
        // With no bytes at all the order line is empty, which gives the error of an invalid order
        // and not one about opening the file.
        test::WriteBytes(Path("empty.cry"), {});
        QCOMPARE(ErrorOf([&] { ReadMatrixFile(Path("empty.cry")); }),
                 QStringLiteral("'' is not a valid integer value"));
    }

    void plainKeyByteEndsTheText()
    {
        // A plain byte equal to the key byte at its place scrambles to NUL: the text ends
        // just before it, here inside the goal line.
        const QByteArray key = ScrambleKey();
        QByteArray plain = ToCp1251(QStringLiteral("1\r\n    1\r\nЦель"));
        // The first two lines take 3 and 7 bytes and the goal 4, so the next byte is at place 14
        // and meets key byte 14 % 6 = 2.
        const qsizetype at = plain.size();
        plain += key[at % 6];
        plain += ToCp1251(QStringLiteral("хвост\r\nИмя"));
        // The bytes are scrambled by hand because WriteFixture returns false for a text that does
        // not read back whole. The loop sets each byte, so the array may start uninitialized.
        QByteArray bytes(plain.size(), Qt::Uninitialized);
        for (qsizetype p = 0; p < plain.size(); ++p)
            bytes[p] = static_cast<char>(plain[p] ^ key[p % 6]);
        test::WriteBytes(Path("cut.cry"), bytes);
        const TMatrixFile file = ReadMatrixFile(Path("cut.cry"));
        QCOMPARE(file.Goal, QStringLiteral("Цель"));
        // The name after the cut is lost, yet order 1 still calls for one entry, which is empty.
        QCOMPARE(file.Names, QStringList{QString()});
    }

    void separatorByte()
    {
        QCOMPARE(SeparatorByte(QLatin1Char('.')), '.');
        QCOMPARE(SeparatorByte(QLatin1Char(',')), ',');
        // This separator has no byte in Windows-1251, and NUL is returned to say so.
        QCOMPARE(SeparatorByte(QChar(0x066B)), '\0'); // Arabic decimal separator
    }
};

QTEST_GUILESS_MAIN(TestMatrixFile)
#include "tst_matrixfile.moc"
