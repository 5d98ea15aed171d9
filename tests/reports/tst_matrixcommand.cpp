// SPDX-License-Identifier: MIT
#include "TestFiles.h"

#include "LinesHost.h"
#include "kelm/reports/Commands.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelm;
using kelm::LinesHost;
using kelm::test::Lines;
using kelm::test::WriteMatrixFile;

namespace
{

// Exercises the matrix command from file to finished report: a test writes a small matrix file,
// queues its path as the answer to the file dialog, runs the command against an in-memory host and
// compares the report lines, caption and flags left behind. A failure comes back as the message
// that RunCommand returns, while std::nullopt stands for an ordinary end, a cancelled dialog
// included. Host and state are replaced before each test because the command writes to both. Lines
// are compared character by character, so a Latin letter swapped for its Cyrillic look-alike fails
// a test.
const QString kSupplier = Lines({"3", "    1    3  0.5", "    0    1  0.9", "    0    0    1",
                                 "Выбор поставщика", "Цена", "Качество", "Сроки"});

const QStringList kSupplierSummary = {
    "       Цель анализа (или критерий оценки) - Выбор поставщика",
    "",
    "[Главное (максимальное) собственное значение матрицы]",
    "  3.029",
    "[Нормализованный главный вектор матрицы - приоритеты]",
    "    O.1    O.2    O.3",
    "  0.178  0.070  0.751",
    "",
    "[Отношение согласованности]",
    "ОС = 0.025 (Если ОС<=0.1 - отношение согласованности приемлемо)",
    "",
    "[Сортированный вектор приоритетов]",
    "Ранг  1      2      3",
    "    O.3    O.1    O.2",
    "  0.751  0.178  0.070",
    "",
    "[Критерии (или объекты) оценки]",
    " 1. Цена",
    " 2. Качество",
    " 3. Сроки",
};

/// A matrix file of order n whose cells are all 1 (consistent), with names Item1 ... Itemn.
QString OnesMatrix(int n)
{
    // The file layout is the order, n lines of five-character cells, the goal, then n names.
    QStringList lines{QString::number(n)};
    // The lower half is filled with 1 too, whereas the other inputs hold 0 there; the report
    // derives those cells as reciprocals of the upper ones.
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("    1").repeated(n);
    lines << QStringLiteral("Цель");
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("Объект %1").arg(i);
    return Lines(lines);
}

// Solver for nonConvergence: false reports that no solution was found, and the output arrays are
// left as they came.
bool NeverConverges(const TReal2DArray&, int, TReal1DArray&, TReal1DArray&, TReal2DArray&,
                    TReal2DArray&)
{
    return false;
}

} // namespace

class MatrixCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void supplierSummary();
    void supplierDetailed();
    void commaSeparator();
    void tableCells();
    void withoutRatioFromOrder16();
    void namesPadding();
    void ordersOneAndTwo_data();
    void ordersOneAndTwo();
    void orderZeroStopsAfterCaption();
    void errors_data();
    void errors();
    void nonConvergence();
    void cancel();
    void cliPrintsThePane_data();
    void cliPrintsThePane();

private:
    /// Runs the command on a file holding text; returns the boundary's message, if any.
    std::optional<QString> Run(const QString& text, bool detailed, const QString& name = "m.cry");

    // Lives as long as the test object, unlike host_ and state_, which init replaces.
    QTemporaryDir dir_;
    LinesHost host_;
    TCommandState state_;
};

// Without fresh objects, the solver set by nonConvergence or a BusyCount of 1 would carry over
// into the next test.
void MatrixCommandTest::init()
{
    host_ = LinesHost();
    state_ = TCommandState();
}

// The host takes dialog answers from the front of its queue, so no earlier answer may be left
// there when this is called; otherwise the command would open that one instead of the file just
// written.
std::optional<QString> MatrixCommandTest::Run(const QString& text, bool detailed,
                                              const QString& name)
{
    host_.DialogAnswers << WriteMatrixFile(dir_.filePath(name), text);
    state_.DetailedReport = detailed;
    return RunCommand([&] { host_.RunMatrix(state_); });
}

void MatrixCommandTest::supplierSummary()
{
    QCOMPARE(Run(kSupplier, false, "Supplier.cry"), std::nullopt);
    QCOMPARE(host_.Pane, kSupplierSummary);
    QCOMPARE(host_.Caption,
             QStringLiteral("KELM.AHP - Анализ данных из файла \"Supplier\"  Nо = 3"));
    QCOMPARE(state_.ResultName, QStringLiteral("Supplier"));
    QVERIFY(host_.SaveEnabled);
    QCOMPARE(host_.LastDialogTitle, QStringLiteral("Ввод матрицы данных из файла"));
    QCOMPARE(host_.LastDialogFolder, host_.Folder + "Data");
    QCOMPARE(state_.BaseFolder, host_.Folder);
    // The counts tell how often a busy period or an update block began, and the depths must be
    // back at 0, which shows that each one was closed.
    QCOMPARE(host_.BusyCount, 1);
    QCOMPARE(host_.BusyDepth, 0);
    QCOMPARE(host_.UpdateCount, 1);
    QCOMPARE(host_.UpdateDepth, 0);
}

void MatrixCommandTest::supplierDetailed()
{
    QCOMPARE(Run(kSupplier, true, "Supplier.cry"), std::nullopt);
    // A file cell of 0.5 is taken as 1/5 and 0.9 as 1/9. Below the diagonal stand the reciprocals:
    // 3 gives 1/3, 1/5 gives 5 and 1/9 gives 9.
    const QStringList head = {
        "       Цель анализа (или критерий оценки) - Выбор поставщика",
        "[Матрица выборов. Число  объектов 3]",
        "       О.1   O.2   O.3",
        " O.1     1     3   1/5",
        " O.2   1/3     1   1/9",
        " O.3     5     9     1",
        "",
        "[Собственные числа матрицы]",
    };
    QCOMPARE(host_.Pane.mid(0, head.size()), head);

    // The eigenvalues come in the solver's order: lambda max and a complex pair's real part.
    QStringList eigen = host_.Pane[8].split(' ', Qt::SkipEmptyParts);
    // Sorting as text removes the dependence on the solver's order. The sum 3.029 - 0.015 - 0.015
    // is about 3, as it should be for a matrix whose diagonal holds three ones.
    eigen.sort();
    QCOMPARE(eigen, QStringList({"-0.015", "-0.015", "3.029"}));
    QCOMPARE(host_.Pane[9], QString());
    QCOMPARE(host_.Pane[10], QStringLiteral("[Собственные векторы матрицы]"));
    // Three vector lines, then the lines every level shares.
    const QStringList tail = host_.Pane.mid(14);
    QCOMPARE(tail.mid(0, 3), kSupplierSummary.mid(1, 3));
    QCOMPARE(tail[3], QString());
    QCOMPARE(tail[4], QStringLiteral("[Главный вектор матрицы]"));
    // An eigenvector may come with either sign, so both are accepted. Divided by its sum, 1.331,
    // it gives the priorities: 0.237 / 1.331 = 0.178 and 1 / 1.331 = 0.751.
    const QString principal = tail[5];
    QVERIFY2(principal == "  0.237  0.094  1.000" || principal == " -0.237 -0.094 -1.000",
             qPrintable(principal));
    QCOMPARE(tail[6], QString());
    QCOMPARE(tail.mid(7, 4), kSupplierSummary.mid(4, 4));
    QCOMPARE(tail[11], QStringLiteral("[Индекс согласованности]"));
    QCOMPARE(tail[12], QStringLiteral("ИС = 0.015"));
    QCOMPARE(tail.mid(13), kSupplierSummary.mid(8));
}

void MatrixCommandTest::commaSeparator()
{
    // The host's separator governs reading as well as printing. The 0.1 in the ratio's explanation
    // is fixed text and keeps its point.
    host_.Separator = QLatin1Char(',');
    QCOMPARE(Run(QString(kSupplier).replace("0.5", "0,5").replace("0.9", "0,9"), false),
             std::nullopt);
    QCOMPARE(host_.Pane[3], QStringLiteral("  3,029"));
    QCOMPARE(host_.Pane[9], QStringLiteral("ОС = 0,025 (Если ОС<=0.1 - отношение согласованности "
                                           "приемлемо)"));
}

void MatrixCommandTest::tableCells()
{
    // 12 above gives 1/12 below; 2.5 above prints as 3 and its reciprocal 0.4 as 1/2.
    QCOMPARE(Run(Lines({"3", "    1   12  2.5", "    0    1    3", "    0    0    1", "Цель", "А",
                        "Б", "В"}),
                 true),
             std::nullopt);
    QCOMPARE(host_.Pane.mid(2, 4),
             QStringList({"       О.1   O.2   O.3", " O.1     1    12     3",
                          " O.2   1/12     1     3", " O.3   1/2   1/3     1"}));

    // A negative cell whose reciprocal rounds to 0 (-1/30 below -3 as k/10) is "1/0".
    Run(Lines({"2", "    1   -3", "    0    1", "Цель", "А", "Б"}), true);
    QCOMPARE(host_.Pane.mid(2, 3),
             QStringList({"       О.1   O.2", " O.1     1   1/-30", " O.2   1/0     1"}));
}

void MatrixCommandTest::withoutRatioFromOrder16()
{
    QCOMPARE(Run(OnesMatrix(16), false), std::nullopt);
    // The priorities (16 columns, each near 1/16 as the solver delivers it) are followed by
    // the two empty lines that the missing ratio lines leave side by side.
    const int ranking = host_.Pane.indexOf("[Сортированный вектор приоритетов]");
    QCOMPARE(host_.Pane[ranking - 3].size(), 16 * 7);
    QCOMPARE(host_.Pane.mid(ranking - 2, 2), QStringList({"", ""}));
    QVERIFY(!host_.Pane.contains("[Отношение согласованности]"));

    // Order 15 still has a ratio, so the two runs pin the limit from both sides. They can share a
    // host because a run empties the pane first.
    QCOMPARE(Run(OnesMatrix(15), false), std::nullopt);
    QVERIFY(host_.Pane.contains("[Отношение согласованности]"));
}

void MatrixCommandTest::namesPadding()
{
    QCOMPARE(Run(OnesMatrix(10), false), std::nullopt);
    // Item numbers are padded to two characters, so 9 gets a leading blank and 10 fills its field.
    QCOMPARE(host_.Pane.mid(host_.Pane.size() - 2), QStringList({" 9. Объект 9", "10. Объект 10"}));
    QCOMPARE(
        host_.Pane[5],
        QStringLiteral("    O.1    O.2    O.3    O.4    O.5    O.6    O.7    O.8    O.9   O.10"));
}

// These orders need special treatment: for n = 1 the usual index formula divides by n - 1 = 0, and
// the usual random index is 0 for both orders, so 0.000 cannot come from plain division.
void MatrixCommandTest::ordersOneAndTwo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("consistency");
    QTest::newRow("order 1") << Lines({"1", "    1", "Цель", "А"})
                             << QStringList{"ИС = 0.000", "[Отношение согласованности]",
                                            "ОС = 0.000 (Если ОС<=0.1 - отношение "
                                            "согласованности приемлемо)"};
    QTest::newRow("order 2") << Lines({"2", "    1    3", "    0    1", "Цель", "А", "Б"})
                             << QStringList{"ИС = 0.000", "[Отношение согласованности]",
                                            "ОС = 0.000 (Если ОС<=0.1 - отношение "
                                            "согласованности приемлемо)"};
}

void MatrixCommandTest::ordersOneAndTwo()
{
    QFETCH(QString, file);
    QFETCH(QStringList, consistency);
    QCOMPARE(Run(file, true), std::nullopt);
    const int index = host_.Pane.indexOf("[Индекс согласованности]");
    // indexOf gives -1 for a missing heading, and the comparison below would then look at the
    // wrong lines.
    QVERIFY(index > 0);
    QCOMPARE(host_.Pane.mid(index + 1, 3), consistency);
    QVERIFY(host_.SaveEnabled);
}

void MatrixCommandTest::orderZeroStopsAfterCaption()
{
    // Order 0 is read without complaint; the caption, goal line and table heading are already out
    // when the command fails, and they stay.
    QCOMPARE(Run(Lines({"0", "Цель"}), true, "Zero.cry"),
             QStringLiteral("Matrix order must be at least 1."));
    QCOMPARE(host_.Pane, QStringList({"       Цель анализа (или критерий оценки) - Цель",
                                      "[Матрица выборов. Число  объектов 0]", "       О.1"}));
    QCOMPARE(host_.Caption, QStringLiteral("KELM.AHP - Анализ данных из файла \"Zero\"  Nо = 0"));
    QVERIFY(!host_.SaveEnabled);
    QCOMPARE(host_.BusyDepth, 0);
    QCOMPARE(host_.UpdateDepth, 0);
}

void MatrixCommandTest::errors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("pane");
    // The trailing blank keeps the order line from being an integer, so the run ends before a line
    // is written.
    QTest::newRow("reading error leaves an empty pane")
        << Lines({"3 "}) << "'3 ' is not a valid integer value." << QStringList();
    // The cell below the diagonal would be 1 / 0, so the table is never started.
    QTest::newRow("zero above the diagonal stops after the goal line")
        << Lines({"2", "    1    0", "    0    1", "Цель", "А", "Б"})
        << "Floating point division by zero."
        << QStringList{"       Цель анализа (или критерий оценки) - Цель"};
}

void MatrixCommandTest::errors()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QStringList, pane);
    const QString caption = host_.Caption;
    // The earlier report makes it visible that a failed run has cleared the pane. The result name
    // changes even when the file cannot be read, while the caption does not.
    host_.Pane = QStringList{"earlier report"};
    QCOMPARE(Run(file, true, "Broken.cry"), message);
    QCOMPARE(host_.Pane, pane);
    QCOMPARE(host_.Caption, caption);
    QCOMPARE(state_.ResultName, QStringLiteral("Broken"));
    QVERIFY(!host_.SaveEnabled);
    QCOMPARE(host_.BusyDepth, 0);
    QCOMPARE(host_.UpdateDepth, 0);
}

void MatrixCommandTest::nonConvergence()
{
    // A solver that gives up is not an error to the command: no message is returned, the goal and
    // the names are still printed and saving is enabled.
    state_.Solver = NeverConverges;
    QCOMPARE(Run(kSupplier, false, "Supplier.cry"), std::nullopt);
    QCOMPARE(host_.Pane, QStringList({kSupplierSummary[0], "Алгоритм не сошелся!!!", "",
                                      "[Критерии (или объекты) оценки]", " 1. Цена", " 2. Качество",
                                      " 3. Сроки"}));
    QVERIFY(host_.SaveEnabled);
    QCOMPARE(host_.Caption,
             QStringLiteral("KELM.AHP - Анализ данных из файла \"Supplier\"  Nо = 3"));
}

void MatrixCommandTest::cancel()
{
    host_.Pane = QStringList{"earlier report"};
    state_.ResultName = QStringLiteral("earlier");
    // No path is queued, so the dialog counts as cancelled, and the command must leave the pane,
    // caption and result name as they were.
    QCOMPARE(RunCommand([&] { host_.RunMatrix(state_); }), std::nullopt);
    QCOMPARE(host_.Pane, QStringList{"earlier report"});
    QCOMPARE(host_.Caption, LinesHost().Caption);
    QCOMPARE(state_.ResultName, QStringLiteral("earlier"));
    QVERIFY(host_.SaveEnabled);
    QCOMPARE(host_.BusyCount, 0);
    QCOMPARE(host_.ClearCount, 0);
}

void MatrixCommandTest::cliPrintsThePane_data()
{
    QTest::addColumn<bool>("detailed");
    QTest::newRow("summary") << false;
    QTest::newRow("detailed") << true;
}

void MatrixCommandTest::cliPrintsThePane()
{
    QFETCH(bool, detailed);
    // This run has to come first: it writes the file that the command line reads below, and its
    // pane serves as the expected output, so the solver's eigenvalue order needs no fixed list.
    QCOMPARE(Run(kSupplier, detailed, "Supplier.cry"), std::nullopt);
    if (!detailed)
        QCOMPARE(host_.Pane, kSupplierSummary);
    QStringList arguments{"matrix"};
    if (detailed)
        arguments << "--detailed";
    arguments << dir_.filePath("Supplier.cry");
    const kelm::test::CliResult cli = kelm::test::RunCli(arguments);
    QCOMPARE(cli.ExitCode, 0);
    QCOMPARE(QString::fromUtf8(cli.Out), host_.Pane.join('\n') + '\n');
}

QTEST_GUILESS_MAIN(MatrixCommandTest)
#include "tst_matrixcommand.moc"
