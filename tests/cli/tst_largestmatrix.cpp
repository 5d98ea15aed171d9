// SPDX-License-Identifier: MIT
// The largest matrix a file can hold: 820 fields fill the 4096 bytes a line keeps (819 of
// five characters and one of a single character). Its Detailed report completes within
// 200 MB; its time is the decomposition's own.
#include "Bounded.h"

#include "kelm/data/Cp1251.h"
#include "kelm/data/Scrambling.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelm;
using namespace kelm::test;

class LargestMatrixTest : public QObject
{
    Q_OBJECT

private slots:
    void detailedReportOfOrder820();
};

void LargestMatrixTest::detailedReportOfOrder820()
{
    constexpr int n = 820;
    // Upper cells cycle through whole and fractional judgements; the lower triangle is
    // left at 0 for completion to fill.
    const char* const upper[] = {"    3", "  0.5", "    7", "  0.2", "    2", "  0.9", "    5"};
    const char* const upperLast[] = {"3", "2", "7", "5"};
    QByteArray plain = QByteArray::number(n) + "\r\n";
    for (int i = 0; i < n; ++i) {
        QByteArray line;
        for (int j = 0; j < n - 1; ++j)
            line += j == i ? "    1" : j < i ? "    0" : upper[(i + j) % 7];
        line += i == n - 1 ? "1" : upperLast[i % 4];
        QCOMPARE(line.size(), 4096);
        plain += line + "\r\n";
    }
    plain += ToCp1251(QStringLiteral("Наибольшая матрица"));
    for (int k = 1; k <= n; ++k)
        plain += "\r\n" + ToCp1251(QStringLiteral("Объект %1").arg(k));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("largest.cry"));
    ScrambleRefusal refusal;
    WriteBytes(path, Scramble(plain, &refusal));
    QCOMPARE(refusal.Offset, -1);

    const BoundedResult result =
        RunBounded({"matrix", "--detailed", "--decimal-separator=.", path});
    qInfo("order %d: %lld ms, peak %ld MB", n, result.Milliseconds, result.PeakMegabytes);
    KELM_VERIFY_BOUNDS(result, 300, 200);
    QCOMPARE(result.Err, QByteArray());
    QCOMPARE(result.ExitCode, 0);
    const QStringList out = OutLines(result);
    QCOMPARE(out.value(1), QStringLiteral("[Матрица выборов. Число  объектов 820]"));
    // Row 820 of the completed table: the reciprocal of the single-character 3 above, ..., 1.
    QCOMPARE(out.value(n + 2).left(11), QStringLiteral("O.820   1/3"));
    QVERIFY(out.value(n + 2).endsWith(QStringLiteral("     1")));
    QVERIFY(out.contains(QStringLiteral("[Главное (максимальное) собственное значение матрицы]")));
    QCOMPARE(out.last(), QStringLiteral("820. Объект 820"));
}

QTEST_GUILESS_MAIN(LargestMatrixTest)
#include "tst_largestmatrix.moc"
