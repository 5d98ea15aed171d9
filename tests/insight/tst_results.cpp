// SPDX-License-Identifier: MIT
// The JSON and CSV of the results where the decomposition fails, the matrix is not
// reciprocal or the hierarchy folder is too small to analyse.
#include "kelm/analysis/Priorities.h"
#include "kelm/insight/Results.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace kelm;

namespace
{

// Writes small matrix files into a temporary directory, runs the JSON and CSV writers over them
// and compares the text or the parsed values. Two of the tests pass in a solver that reports
// failure for a chosen order, so a failed decomposition can be had from ordinary matrices. The
// directory belongs to the test object, so files outlive the test that wrote them: a new test
// needs its own file names unless it means to overwrite.
const QChar Dot = QLatin1Char('.');

/// The program's decomposition, except for matrices of the order given, which never converge.
EigenSolver FailingAtOrder(int failing)
{
    // The order is captured by value because the returned callable outlives this call. For that
    // order && stops before the real solver, so the output arrays stay as the caller passed them.
    return [failing](const TReal2DArray& a, int n, TReal1DArray& wr, TReal1DArray& wi,
                     TReal2DArray& vl, TReal2DArray& vr) {
        return n != failing && AlglibEigenSolver(a, n, wr, wi, vl, vr);
    };
}

QJsonObject Parse(const std::string& text)
{
    // Text that is not a JSON object gives an empty one. Its keys read as undefined, which
    // isNull() does not accept, so the null checks below cannot pass by accident.
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

} // namespace

class TestResults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString Matrix(const QString& name, const QStringList& rows)
    {
        // The file holds the order, the rows, the goal and one name per object: two rows give "2",
        // both rows, "Цель", "Объект 1", "Объект 2".
        QStringList lines{QString::number(rows.size())};
        lines += rows;
        lines.append(QStringLiteral("Цель"));
        for (int k = 1; k <= rows.size(); ++k)
            lines.append(QStringLiteral("Объект %1").arg(k));
        return test::WriteMatrixFile(dir_.filePath(name), test::Lines(lines));
    }

    QString Car()
    {
        const QString folder = dir_.filePath(QStringLiteral("Car/"));
        const QDir samples(test::SamplesDir() + QStringLiteral("/Car"));
        for (const QString& entry : samples.entryList(QDir::Files)) {
            QFile file(samples.filePath(entry));
            if (!file.open(QIODevice::ReadOnly))
                return QString();
            test::WriteMatrixFile(folder + entry, QString::fromUtf8(file.readAll()));
        }
        return folder;
    }

private slots:
    // A failure here makes Qt Test skip the other tests.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void matrixThatDoesNotConverge()
    {
        const QString file =
            Matrix(QStringLiteral("three.cry"),
                   {QStringLiteral("    1    3    5"), QStringLiteral("    0    1    3"),
                    QStringLiteral("    0    0    1")});
        const QJsonObject json = Parse(MatrixResultJson(file, Dot, FailingAtOrder(3)));
        // Compared as a value, since toBool() would also give false for a missing key.
        QCOMPARE(json[QStringLiteral("converged")], QJsonValue(false));
        QCOMPARE(json[QStringLiteral("order")].toInt(), 3);
        QCOMPARE(json[QStringLiteral("matrix")].toArray().size(), 3);
        for (const char* key : {"eigenvalues", "lambda_max", "priorities", "ci", "cr", "ranking"})
            QVERIFY2(json[QLatin1String(key)].isNull(), key);

        const std::string csv = MatrixResultCsv(file, Dot, FailingAtOrder(3));
        QVERIFY(QByteArray::fromStdString(csv).endsWith(
            QStringLiteral(",3,Цель,3,O.3,Объект 3,,,,,\n").toUtf8()));
    }

    void reciprocalFlag_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("reciprocal");
        QTest::newRow("completed") << QStringList{"    1  0.3", "    0    1"} << true;
        QTest::newRow("partner given") << QStringList{"    1    3", "    2    1"} << false;
        QTest::newRow("diagonal 2") << QStringList{"    2    3", "    0    1"} << false;
    }
    void reciprocalFlag()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, reciprocal);
        // Each data row overwrites flag.cry. The check of "converged" below also keeps the rows
        // that expect false from passing on an empty object.
        const QJsonObject json =
            Parse(MatrixResultJson(Matrix(QStringLiteral("flag.cry"), rows), Dot));
        QCOMPARE(json[QStringLiteral("reciprocal")].toBool(), reciprocal);
        QVERIFY(json[QStringLiteral("converged")].toBool());
    }

    /// The criteria matrix does not converge: the command goes on with the weights it holds
    /// (zeros), and so do the results.
    void hierarchyMatrixThatDoesNotConverge()
    {
        const QString folder = Car();
        // Only the criteria matrix is of order 3; the object matrices are of order 4, so they
        // still reach the real solver.
        const QJsonObject json = Parse(HierarchyResultJson(folder, Dot, FailingAtOrder(3)));
        const QJsonArray matrices = json[QStringLiteral("matrices")].toArray();
        QCOMPARE(matrices.size(), 4);
        QCOMPARE(matrices[0][QStringLiteral("converged")], QJsonValue(false));
        QVERIFY(matrices[0][QStringLiteral("lambda_max")].isNull());
        QVERIFY(matrices[0][QStringLiteral("cr")].isNull());
        QCOMPARE(matrices[1][QStringLiteral("converged")], QJsonValue(true));
        QCOMPARE(json[QStringLiteral("criteria_weights")].toArray(), (QJsonArray{0, 0, 0}));
        QCOMPARE(json[QStringLiteral("overall")].toArray(), (QJsonArray{0, 0, 0, 0}));

        const QStringList csv =
            QString::fromStdString(HierarchyResultCsv(folder, Dot, FailingAtOrder(3)))
                .split(QLatin1Char('\n'));
        // csv[0] is the header. The zero weight is still printed as a priority, while lambda_max,
        // ci and cr at the end of the row stay empty.
        QVERIFY(csv[1].contains(QStringLiteral(",criterion,1,К.1,Цена,0,")));
        QVERIFY(csv[1].endsWith(QStringLiteral(",,,")));
    }

    void hierarchyFolderTooSmall()
    {
        const QString folder = dir_.filePath(QStringLiteral("small/"));
        test::WriteMatrixFile(folder + QStringLiteral("a.cry"), QStringLiteral("1"));
        test::WriteMatrixFile(folder + QStringLiteral("b.cry"), QStringLiteral("1"));
        // The whole text is compared, so key order, spacing and the folder's trailing slash count
        // too.
        QCOMPARE(QString::fromStdString(HierarchyResultJson(folder, Dot)),
                 QStringLiteral("{\"kelm\": 1, \"command\": \"hierarchy\", \"folder\": \"%1\", "
                                "\"goal\": null, \"criteria\": [], \"objects\": [], "
                                "\"matrices\": [], \"criteria_weights\": null, "
                                "\"local_priorities\": null, \"overall\": null, "
                                "\"ranking\": null}\n")
                     .arg(folder));
        QCOMPARE(HierarchyResultCsv(folder, Dot),
                 std::string("folder,level,item,label,name,priority,rank,lambda_max,ci,cr\n"));
    }
};

QTEST_GUILESS_MAIN(TestResults)
#include "tst_results.moc"
