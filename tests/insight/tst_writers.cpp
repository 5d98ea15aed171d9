// SPDX-License-Identifier: MIT
// The JSON and CSV writers that every machine-readable output goes through.
#include "kelm/analysis/Arithmetic.h"
#include "kelm/insight/Csv.h"
#include "kelm/insight/Json.h"

#include <QTest>

#include <cstdlib>
#include <limits>

// Pins the exact text produced by the number, JSON and CSV writers. Numbers are checked from both
// sides: finite ones for their text and for reading back, non-finite or too large ones for the
// error they raise. JSON and CSV are each checked with one sample that gathers the special cases,
// compared as a whole string, so a change in spacing or escaping shows up too.
class WritersTest : public QObject
{
    Q_OBJECT

private slots:
    void shortestNumberReadsBack_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("tenth") << 0.1 << "0.1";
        // A third needs sixteen digits to read back as the same double; a shorter text would name
        // a neighbouring value.
        QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
        QTest::newRow("negative") << -0.25 << "-0.25";
        QTest::newRow("huge") << 1e300 << "1e+300";
        // The smallest positive double, for which a single digit is enough.
        QTest::newRow("tiny") << 5e-324 << "5e-324";
    }
    void shortestNumberReadsBack()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        const std::string written = kelm::ShortestNumber(value);
        QCOMPARE(QString::fromStdString(written), text);
        QCOMPARE(std::strtod(written.c_str(), nullptr), value);
    }

    void nonFiniteNumbersRaise_data()
    {
        // The column is long double so that the last row reaches the writer unnarrowed: its value
        // is finite there but exceeds the range of double, provided long double is the wider type.
        QTest::addColumn<long double>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("nan") << std::numeric_limits<long double>::quiet_NaN()
                             << "Invalid floating point operation";
        QTest::newRow("infinity") << -std::numeric_limits<long double>::infinity()
                                  << "Floating point overflow";
        QTest::newRow("beyond double")
            << std::numeric_limits<long double>::max() << "Floating point overflow";
    }
    void nonFiniteNumbersRaise()
    {
        QFETCH(long double, value);
        QFETCH(QString, error);
        try {
            kelm::ShortestNumber(value);
            // Reached only when the call returns normally; an exception of another type is not
            // caught here and fails the test as well.
            QFAIL("no error");
        } catch (const kelm::ArithmeticError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    void jsonNestsAndEscapes()
    {
        // The name holds a quote, a backslash, a newline and a control character, which must be
        // escaped, beside Cyrillic, which must stay as it is. An empty optional becomes null, and
        // the array mixes an object with a bare null to test the separators.
        kelm::JsonWriter json;
        json.BeginObject()
            .Member("kelm", 1)
            .Member("name", QStringLiteral("Цена \"A\"\\\n\x01"))
            .Member("values", std::vector<double>{0.5, 2})
            .Member("cr", std::optional<long double>())
            .Key("list")
            .BeginArray()
            .BeginObject()
            .Member("ok", true)
            .EndObject()
            .Null()
            .EndArray()
            .EndObject();
        QCOMPARE(QString::fromStdString(json.Text()),
                 QStringLiteral("{\"kelm\": 1, \"name\": \"Цена \\\"A\\\"\\\\\\n\\u0001\", "
                                "\"values\": [0.5, 2], \"cr\": null, \"list\": [{\"ok\": "
                                "true}, null]}"));
    }

    void csvQuotesWhereNeeded()
    {
        // Only the fields with a comma, a quote or a line break get quoted, and inner quotes are
        // doubled. The record brings its own final newline.
        const std::string record = kelm::CsvRecord(
            {"plain", "a,b", "say \"hi\"", "two\nlines", kelm::CsvText(QStringLiteral("Цена"))});
        QCOMPARE(QString::fromStdString(record),
                 QStringLiteral("plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",Цена\n"));
    }
};

QTEST_GUILESS_MAIN(WritersTest)
#include "tst_writers.moc"
