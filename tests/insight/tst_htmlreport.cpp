// SPDX-License-Identifier: MIT
// The shareable HTML report: a valid HTML5 document (parsed by html5lib, the WHATWG
// parsing algorithm, with every parse error an error; and as polyglot markup: XML
// well-formed, HTML5 elements only, nothing fetched from outside) that holds every figure
// of the JSON results of the same source, the verbal reading of each judgement and the
// verdicts with their rules.
#include "TestFiles.h"

#include "kelm/insight/HtmlReport.h"
#include "kelm/insight/IncompleteDocument.h"
#include "kelm/insight/Results.h"
#include "kelm/insight/TreeReport.h"
#include "kelm/model/TreeLoading.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace
{

/// The parse errors html5lib's strict parser finds in html (empty: none), or why it could
/// not run. The system's Python is asked first: it is the one Debian's python3-html5lib
/// installs into.
QString Html5Errors(const QByteArray& html)
{
    // A parse error is printed to standard output and the script still exits with 0. This lets the
    // caller tell bad markup from a script that could not run, which leaves a traceback on
    // standard error and a non-zero exit code.
    static const char* const script =
        "import sys, html5lib\n"
        "p = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)\n"
        "try:\n"
        "    p.parse(sys.stdin.buffer.read())\n"
        "except html5lib.html5parser.ParseError as e:\n"
        "    print('parse error:', e, p.errors)\n";
    // An interpreter that does not start, or that lacks html5lib, passes the turn to the next one.
    // Other failures are returned at once.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(script)});
        if (!process.waitForStarted())
            continue;
        process.write(html);
        // The script reads its input to the end, so it would wait forever if the channel stayed
        // open.
        process.closeWriteChannel();
        process.waitForFinished(60000);
        const QByteArray err = process.readAllStandardError();
        if (err.contains("No module named 'html5lib'"))
            continue;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QStringLiteral("html5lib failed: ") + QString::fromUtf8(err);
        // Trimming removes the final newline of the output, so a valid document gives an empty
        // string, which callers take as success.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    return QStringLiteral("no python3 with html5lib (Debian's python3-html5lib)");
}

/// What the parse of a report found.
struct TParsed {
    // Empty when every check passed. Later checks overwrite earlier ones, so it holds the last
    // problem found.
    QString Error;
    QSet<QString> Values; ///< data-value attributes
    /// The data-value attributes of each table (by its class), in document order.
    QMap<QString, QStringList> TableValues;
    // A space follows each run of characters, so "<td>1</td><td>2</td>" reads as "1 2 " and not as
    // "12".
    QString Text; ///< all character data
    QStringList Elements;
};

// Runs the HTML5 parser first and stops there on an error. A second pass with an XML reader then
// checks the structure and collects the values, the texts and the element names that the tests
// compare.
TParsed Parse(const std::string& html)
{
    // Elements that could load or run something, such as script, link and img, are absent from
    // this list and so are reported. A new element in the report has to be added here.
    static const QSet<QString> allowed = {
        "html", "head", "meta", "title",   "style", "body",    "h1",    "h2",    "h3",
        "h4",   "p",    "span", "section", "table", "caption", "thead", "tbody", "tr",
        "th",   "td",   "ul",   "li",      "svg",   "text",    "rect"};
    TParsed parsed;
    const QByteArray bytes = QByteArray::fromStdString(html);
    parsed.Error = Html5Errors(bytes);
    if (!parsed.Error.isEmpty())
        return parsed;
    // The bytes must start with exactly this line, so a byte order mark or leading white space
    // fails.
    if (!bytes.startsWith("<!DOCTYPE html>\n")) {
        parsed.Error = "no HTML5 doctype";
        return parsed;
    }
    QXmlStreamReader xml(bytes);
    int depth = 0;
    QString table;
    bool sawCharset = false;
    // The loop also ends at the first XML error, because atEnd() is then true; hasError() after
    // the loop tells the two endings apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            parsed.Elements << name;
            if (!allowed.contains(name))
                parsed.Error = "element not expected: " + name;
            // The depth is 0 only before the root's start tag has been counted, so this check
            // applies to the root element.
            if (depth == 0 && (name != "html" || xml.attributes().value("lang") != u"ru"))
                parsed.Error = "root is not <html lang=\"ru\">";
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                // name() is the local name, so a prefixed xlink:href is caught as well. The prefix
                // "on" covers event handlers such as onclick.
                if (a.name() == u"src" || a.name() == u"href" || a.name().startsWith(u"on"))
                    parsed.Error = "not self-contained: " + a.name().toString();
                if (a.name() == u"data-value")
                    parsed.Values << a.value().toString();
            }
            // Must come before the data-value check below, so that a value on the table element
            // itself is filed under its own class. Values in a table without a class go into
            // Values alone.
            if (name == "table")
                table = xml.attributes().value("class").toString();
            if (!table.isEmpty() && xml.attributes().hasAttribute("data-value"))
                parsed.TableValues[table] << xml.attributes().value("data-value").toString();
            if (name == "meta" && xml.attributes().value("charset") == u"utf-8")
                sawCharset = true;
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
            // Without this, values that follow the table would be counted as part of it and break
            // the ordered comparison of its figures.
            if (xml.name() == u"table")
                table.clear();
        } else if (xml.isCharacters()) {
            parsed.Text += xml.text().toString() + QLatin1Char(' ');
        }
    }
    if (xml.hasError())
        parsed.Error = "not well-formed: " + xml.errorString();
    if (!sawCharset)
        parsed.Error = "no <meta charset=\"utf-8\">";
    // The first two start tags must be html and head in this order; body and title may come
    // anywhere after them.
    if (parsed.Elements.mid(0, 2) != QStringList{"html", "head"} ||
        !parsed.Elements.contains("body") || !parsed.Elements.contains("title"))
        parsed.Error = "not html > head, title, body";
    return parsed;
}

/// Every number of a JSON value with the key it stands under ("kelm", the format's version,
/// aside).
void Numbers(const QJsonValue& value, const QString& key, QList<QPair<QString, double>>& out)
{
    // Recurses through arrays and objects. Array elements inherit the array's key, so
    // {"priorities": [0.2, 0.8]} gives two pairs named "priorities". Strings, booleans and nulls
    // are skipped, and equal numbers are kept each time they occur.
    if (value.isDouble()) {
        if (key != "kelm")
            out.append({key, value.toDouble()});
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            Numbers(v, key, out);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            Numbers(it.value(), it.key(), out);
    }
}

/// Encodes a sample with a decimal comma in its matrix lines, as a build under a
/// comma locale does.
void EncodeWithComma(const QString& sample, const QString& target)
{
    QStringList lines =
        QString::fromUtf8(kelm::test::ReadAll(kelm::test::SamplesDir() + "/" + sample)).split('\n');
    // The first line holds the order n and the next n lines the matrix. The replacement stops
    // there, so a full stop in the goal or in an item name survives. A first line that is no
    // number gives 0 and changes nothing.
    const int order = lines.value(0).trimmed().toInt();
    for (int k = 1; k <= order && k < lines.size(); ++k)
        lines[k].replace('.', ',');
    kelm::test::WriteMatrixFile(target, lines.join('\n'));
}

} // namespace

// initTestCase builds the sources once in a temporary folder and the later tests read them from
// there. A source is run through the library or the command line, and the resulting HTML is
// compared with the JSON or searched for expected phrases.
class HtmlReportTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests and deleted with its contents when the test object is destroyed.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(", ")));
        QVERIFY(QDir(dir.path()).mkpath("comma/Car"));
        EncodeWithComma("Supplier.txt", dir.filePath("comma/Supplier.cry"));
        // The list holds plain files, and completeBaseName() drops just the last suffix, so each
        // matrix keeps its name and changes .txt to .cry.
        for (const QString& name : QDir(kelm::test::SamplesDir() + "/Car").entryList(QDir::Files))
            EncodeWithComma(
                "Car/" + name,
                dir.filePath("comma/Car/" + QFileInfo(name).completeBaseName() + ".cry"));
        QVERIFY(!kelm::test::EncodeSampleFolder(dir.path(), "CarDeep").isEmpty());
        // A judgement missing that the three completions fill differently; and one under a
        // leaf of the tree.
        const QString incomplete = kelm::test::Lines(
            {"4", "    1    3    ?    2", "    0    1    5  0.3", "    0    0    1    4",
             "    0    0    0    1", "Выбор", "Альфа", "Бета", "Гамма", "Дельта"});
        kelm::test::WriteMatrixFile(dir.filePath("Incomplete.cry"), incomplete);
        QVERIFY(QDir(dir.path()).mkpath("comma"));
        kelm::test::WriteMatrixFile(dir.filePath("comma/Incomplete.cry"),
                                    QString(incomplete).replace("0.3", "0,3"));
        QVERIFY(QDir(dir.path()).mkpath("Missing"));
        // entryList(QDir::Files) leaves out subfolders, so the one below the third criterion is
        // copied by its own loop.
        for (const QString& name : QDir(dir.filePath("CarDeep")).entryList(QDir::Files))
            QVERIFY(QFile::copy(dir.filePath("CarDeep/" + name), dir.filePath("Missing/" + name)));
        QVERIFY(QDir(dir.path()).mkpath("Missing/3 Комфорт"));
        for (const QString& name : QDir(dir.filePath("CarDeep/3 Комфорт")).entryList(QDir::Files))
            QVERIFY(QFile::copy(dir.filePath("CarDeep/3 Комфорт/" + name),
                                dir.filePath("Missing/3 Комфорт/" + name)));
        QStringList price =
            QString::fromUtf8(kelm::test::ReadAll(kelm::test::SamplesDir() + "/CarDeep/1 Цена.txt"))
                .split('\n');
        price[1] = price[1].left(price[1].size() - 1) + '?';
        // Overwrites the copy made above, so it has to come after the copying: QFile::copy()
        // refuses to replace an existing file.
        kelm::test::WriteMatrixFile(dir.filePath("Missing/1 Цена.cry"), price.join('\n'));
    }

    /// The checker itself: what a browser would mend silently is an error here.
    void checkerRefusesBrokenMarkup_data()
    {
        QTest::addColumn<QByteArray>("html");
        // A correct opening shared by the rows below, so that each broken row differs from a valid
        // document by one fault in the body.
        const QByteArray head = "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"/>"
                                "<title>t</title></head><body>";
        QTest::newRow("valid") << head + "<p>a</p></body></html>";
        QTest::newRow("no doctype") << QByteArray("<html><head><title>t</title></head></html>");
        QTest::newRow("stray end tag") << head + "<p>a</p></td></body></html>";
        QTest::newRow("cell outside a row") << head + "<table><td>1</td></table></body></html>";
        QTest::newRow("unclosed element") << head + "<section><p>a</p></body></html>";
    }
    void checkerRefusesBrokenMarkup()
    {
        QFETCH(QByteArray, html);
        const QString errors = Html5Errors(html);
        // A missing interpreter also gives a non-empty text, and the broken rows would then pass
        // without a parser having run.
        QVERIFY2(!errors.startsWith(QStringLiteral("no python3")) &&
                     !errors.startsWith(QStringLiteral("html5lib failed")),
                 qPrintable(errors));
        QCOMPARE(errors.isEmpty(), QByteArray(QTest::currentDataTag()) == "valid");
    }

    void holdsEveryFigureOfTheJson_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hierarchy");
        QTest::addColumn<QChar>("separator");
        // The test derives the kind of source it expects from the words in the path, so new rows
        // must keep "CarDeep", "Missing" and "Incomplete" for their own kinds.
        QTest::newRow("matrix") << "Supplier.cry" << false << QChar('.');
        QTest::newRow("matrix, comma") << "comma/Supplier.cry" << false << QChar(',');
        QTest::newRow("hierarchy") << "Car" << true << QChar('.');
        QTest::newRow("hierarchy, comma") << "comma/Car" << true << QChar(',');
        QTest::newRow("tree") << "CarDeep" << true << QChar('.');
        QTest::newRow("tree, a judgement missing") << "Missing" << true << QChar('.');
        QTest::newRow("incomplete matrix") << "Incomplete.cry" << false << QChar('.');
        QTest::newRow("incomplete matrix, comma") << "comma/Incomplete.cry" << false << QChar(',');
    }
    void holdsEveryFigureOfTheJson()
    {
        QFETCH(QString, path);
        QFETCH(bool, hierarchy);
        QFETCH(QChar, separator);
        const QString source = dir.filePath(path);
        // The same separator is used for reading the source and for the figures shown in the
        // report.
        const TParsed parsed = Parse(kelm::HtmlReportOf(source, hierarchy, separator));
        QVERIFY2(parsed.Error.isEmpty(), qPrintable(parsed.Error));

        // The JSON of the same source: the tree command's in every mode for a tree, the
        // matrix results with the completions for a matrix that misses judgements.
        std::string json;
        // Three kinds of JSON are told apart here: a folder with subfolders, a single matrix with
        // gaps, and the plain matrix or flat hierarchy. An incomplete matrix is looked for only
        // outside hierarchies.
        const bool tree = hierarchy && kelm::HoldsSubfolder(source);
        const std::optional<kelm::TIncompleteDocument> incomplete =
            hierarchy ? std::nullopt : kelm::LoadIncompleteMatrix(source, separator);
        if (tree) {
            const auto result =
                kelm::test::RunCli({"tree", "--mode=all", "--format=json",
                                    QStringLiteral("--decimal-separator=") + separator, source});
            QVERIFY2(result.ExitCode == 0, result.Err.constData());
            json = result.Out.toStdString();
        } else if (incomplete) {
            json = kelm::WithMissingJson(kelm::MatrixJson(incomplete->Document), *incomplete);
        } else {
            json = hierarchy ? kelm::HierarchyResultJson(source, separator)
                             : kelm::MatrixResultJson(source, separator);
        }
        // Checks that the row took the branch it was written for; otherwise a wrongly detected
        // source could be compared with the wrong JSON.
        QCOMPARE(tree, path.contains("CarDeep") || path.contains("Missing"));
        QCOMPARE(bool(incomplete), path.contains("Incomplete"));
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
        QList<QPair<QString, double>> numbers;
        Numbers(object, QString(), numbers);
        // JSON that failed to parse would give an empty object, and the loop below would then pass
        // without comparing anything.
        QVERIFY(numbers.size() > 10);
        for (const auto& [key, value] : numbers) {
            // Seventeen significant digits identify a double exactly, while sixteen may give a
            // shorter spelling of it. If neither text is present, the loop compares the parsed
            // values, so the notation does not matter.
            const QString exact = QString::number(value, 'g', 17);
            bool found = parsed.Values.contains(QString::number(value, 'g', 16)) ||
                         parsed.Values.contains(exact);
            for (const QString& v : parsed.Values)
                found = found || v.toDouble() == value;
            // Whole numbers (orders, ranks, item numbers) are shown as they are.
            if (!found && value == std::floor(value))
                found = parsed.Text.contains(QString::number(qint64(value)));
            // Names the JSON key and the exact value, since the number alone would not show which
            // figure the report lacks.
            QVERIFY2(found, qPrintable(QStringLiteral("%1 = %2 missing").arg(key, exact)));
        }
        // The completions side by side, each figure in its method's column.
        if (incomplete) {
            // Built row by row in the order of the table: each missing cell, then each item's
            // priority, then lambda max, with the three methods side by side. At order 4 the
            // priorities alone give 4 * 3 = 12 entries.
            QList<double> expected;
            const QJsonObject completions = object["missing"].toObject()["completions"].toObject();
            const QStringList methods{"llsm", "harker", "optimal"};
            const int cells = int(object["missing"].toObject()["cells"].toArray().size());
            QVERIFY(cells > 0);
            for (int c = 0; c < cells; ++c)
                for (const QString& m : methods)
                    expected << completions[m].toObject()["values"].toArray()[c].toDouble();
            for (int k = 0; k < int(object["order"].toInt()); ++k)
                for (const QString& m : methods)
                    expected << completions[m].toObject()["priorities"].toArray()[k].toDouble();
            // A method without a lambda max has null in the JSON and contributes no value, so the
            // lists keep the same length.
            for (const QString& m : methods)
                if (!completions[m].toObject()["lambda_max"].isNull())
                    expected << completions[m].toObject()["lambda_max"].toDouble();
            QList<double> shown;
            for (const QString& v : parsed.TableValues.value("completions"))
                shown << v.toDouble();
            // Compares order as well as content, so two swapped methods fail here although the
            // search above would still find their figures.
            QCOMPARE(shown, expected);
        }
        // The sources named, the shown figures with the user's separator.
        if (hierarchy) {
            // The tree output lists its matrices under "nodes", the flat hierarchy under
            // "matrices".
            for (const QJsonValue& m : object[tree ? "nodes" : "matrices"].toArray())
                QVERIFY2(parsed.Text.contains(m.toObject()["file"].toString()),
                         qPrintable(m.toObject()["file"].toString()));
            QVERIFY(parsed.Text.contains(QStringLiteral("К.1 Цена")));
        } else {
            QVERIFY(parsed.Text.contains(source));
        }
        // Looks for "0," or "0." in the visible text. The data-value attributes are not part of
        // Text, so they cannot satisfy this check.
        const QString shown = QStringLiteral("0%1").arg(separator);
        QVERIFY(parsed.Text.contains(shown));
        QVERIFY(parsed.Elements.contains("svg"));
    }

    void readsJudgementsAndVerdicts()
    {
        const QString html = QString::fromStdString(
            kelm::HtmlReportOf(dir.filePath("comma/Supplier.cry"), false, ','));
        // Supplier: Цена against Качество is 3, against Сроки 1/5.
        QVERIFY(html.contains(QStringLiteral("«O.1 Цена» немного важнее «O.2 Качество»")));
        // The cell is 1/5, below 1, so the sentence names the items in reverse order and uses the
        // wording for 5.
        QVERIFY(html.contains(QStringLiteral("«O.3 Сроки» существенно важнее «O.1 Цена»")));
        // The same ratio is judged by two rules, a general limit of 0.1 and one of 0.05 for order
        // 3, and the report must state both.
        QVERIFY(html.contains(QStringLiteral("ОС ≤ 0,1 (правило программы): приемлемо")));
        QVERIFY(
            html.contains(QStringLiteral("ОС ≤ 0,05 (рекомендация Саати для n = 3): приемлемо")));
        QVERIFY(html.contains(QStringLiteral("@media print")));
    }

    void cliWritesTheSameReport()
    {
        const QString car = dir.filePath("comma/Car");
        const auto result =
            kelm::test::RunCli({"report", "--format=html", "--decimal-separator=,", car});
        QVERIFY2(result.ExitCode == 0, result.Err.constData());
        // Byte for byte equality, so the command may not add as much as a final newline to the
        // library's report.
        QCOMPARE(result.Out, QByteArray::fromStdString(kelm::HtmlReportOf(car, true, ',')));
        const QString output = dir.filePath("Car.html");
        // No format is given here, and the file check below shows that HTML is the default.
        QCOMPARE(kelm::test::RunCli({"report", "--decimal-separator=,", "--output", output, car})
                     .ExitCode,
                 0);
        QVERIFY(kelm::test::ReadAll(output).startsWith("<!DOCTYPE html>"));
        // A broken source: its error, nothing written.
        const auto missing = kelm::test::RunCli({"report", dir.filePath("none.cry")});
        // Exit code 1 stands for a source that cannot be read, and 2, further down, for a format
        // the command does not know.
        QCOMPARE(missing.ExitCode, 1);
        QVERIFY(missing.Out.isEmpty());
        QCOMPARE(kelm::test::RunCli({"report", "--format=pdf", car}).ExitCode, 2);
    }
};

// QProcess needs no more than a core application, so the test runs without a display.
QTEST_GUILESS_MAIN(HtmlReportTest)
#include "tst_htmlreport.moc"
