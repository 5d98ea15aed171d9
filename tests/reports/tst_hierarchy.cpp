// SPDX-License-Identifier: MIT
// The two-level hierarchy command over folders of matrix files.
#include "LinesHost.h"
#include "TestFiles.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/reports/Commands.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using kelm::LinesHost;
using kelm::TCommandState;

/// The command ran to its end; otherwise its error message is shown.
#define QVERIFY_RUNS(expr)                                                                         \
    do {                                                                                           \
        const std::optional<QString> error_ = (expr);                                              \
        QVERIFY2(!error_, qPrintable(error_.value_or(QString())));                                 \
    } while (false)

namespace
{

using Rows = QList<QStringList>;

/// The plain text of a matrix file: order line, rows of five-character fields, goal, names.
QString MatrixText(const Rows& rows, const QString& goal, const QStringList& names)
{
    // The cells are text and go into the file as given, which lets a test choose the decimal
    // separator or write a field that is no number. The order line is the row count, so the rows
    // must be square.
    QStringList lines{QString::number(rows.size())};
    for (const QStringList& row : rows) {
        QString line;
        // Five characters per cell, padded on the left; a longer cell would shift all fields after
        // it.
        for (const QString& cell : row)
            line += cell.rightJustified(5);
        lines.append(line);
    }
    lines.append(goal);
    lines.append(names);
    return kelm::test::Lines(lines);
}

// Without goal and names the file ends in an empty goal line. That is enough for object matrices
// whose names a test does not look at.
QString WriteMatrix(const QString& path, const Rows& rows, const QString& goal = QString(),
                    const QStringList& names = {})
{
    return kelm::test::WriteMatrixFile(path, MatrixText(rows, goal, names));
}

/// Upper triangles; the lower cells are left at 0 for the completion to fill.
const Rows kCriteria{{"1", "3", "5"}, {"0", "1", "3"}, {"0", "0", "1"}};
// Each cell is the ratio of the weights 8:4:2:1, so the first row is 8/8, 8/4, 8/2 and 8/1. This
// makes the matrix fully consistent: lambda max is 4 and the priorities are 8/15, 4/15, 2/15 and
// 1/15.
const Rows kFalling{
    {"1", "2", "4", "8"}, {"0", "1", "2", "4"}, {"0", "0", "1", "2"}, {"0", "0", "0", "1"}};
const Rows kRising{{"1", "0.2", "0.4", "0.8"},
                   {"0", "1", "0.2", "0.4"},
                   {"0", "0", "1", "0.2"},
                   {"0", "0", "0", "1"}};
// Inconsistent on purpose: a12 * a23 is 2 * 2 = 4 while a13 is 3. Lambda max therefore rises above
// 4.
const Rows kGraded{
    {"1", "2", "3", "4"}, {"0", "1", "2", "3"}, {"0", "0", "1", "2"}, {"0", "0", "0", "1"}};

// Takes the rows by value, so the shared constant is left as it is.
Rows WithSeparator(Rows rows, QChar separator)
{
    for (QStringList& row : rows)
        row.replaceInStrings(QStringLiteral("."), QString(separator));
    return rows;
}

/// Three criteria, four objects: a criteria matrix with lambda max 3.0385, two consistent
/// object matrices (8:4:2:1 and its reverse) and one inconsistent one.
void WriteFourFileFolder(const QString& dir, QChar separator = QLatin1Char('.'))
{
    // The digits at the start of the names fix the order of the files, and the names in this
    // matrix label the criteria in the report.
    WriteMatrix(dir + "/0 criteria.cry", kCriteria, QStringLiteral("Выбор поставщика"),
                {QStringLiteral("Цена"), QStringLiteral("Качество"), QStringLiteral("Сроки")});
    // The first object matrix gives the object names for the report. The two after it use other
    // names, so a report that took them from a later file would not match.
    WriteMatrix(dir + "/1 price.cry", kFalling, QStringLiteral("Цена"),
                {QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма"),
                 QStringLiteral("Дельта")});
    WriteMatrix(dir + "/2 quality.cry", WithSeparator(kRising, separator),
                QStringLiteral("Качество"), {"к1", "к2", "к3", "к4"});
    WriteMatrix(dir + "/3 time.cry", kGraded, QStringLiteral("Сроки"), {"с1", "с2", "с3", "с4"});
}

// The lines that several tests expect word for word; the goal is the one that WriteFourFileFolder
// writes.
const QString kGoalLine = QStringLiteral("       Цель анализа - Выбор поставщика");
const QString kCaption = QStringLiteral("KELM.AHP - Анализ 2-х уровневой иерархии");
const QString kFailed = QStringLiteral("Алгоритм не сошелся!!!");

/// The synthesis of the four-file folder, worked out independently of the solver.
const QStringList kSynthesis{
    QString(),
    QStringLiteral("[Главный вектор матрицы (Критерии-Критерии)]"),
    QStringLiteral("    К.1    К.2    К.3    Max     OC"),
    QStringLiteral("  0.637  0.258  0.105  3.039  0.033"),
    QString(),
    QStringLiteral("[Главные векторы матриц (Объекты-Критерий)]"),
    QStringLiteral("       К.1    К.2    К.3"),
    QStringLiteral("O.1  0.533  0.067  0.467"),
    QStringLiteral("O.2  0.267  0.133  0.277"),
    QStringLiteral("O.3  0.133  0.267  0.160"),
    QStringLiteral("O.4  0.067  0.533  0.095"),
    QStringLiteral("Max  4.000  4.000  4.031"),
    QStringLiteral(" OC  0.000  0.000  0.011"),
    QStringLiteral("(Если ОС<=0.1 - отношение согласованности приемлемо)"),
    QString(),
    QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]"),
    QStringLiteral("    O.1    O.2    O.3    O.4"),
    QStringLiteral("  0.406  0.233  0.171  0.190"),
    QString(),
    QStringLiteral("[Сортированный вектор приоритетов]"),
    QStringLiteral("Ранг  1      2      3      4"),
    QStringLiteral("    O.1    O.2    O.4    O.3"),
    QStringLiteral("  0.406  0.233  0.190  0.171"),
    QString(),
    QStringLiteral("[Критерии оценки]"),
    QStringLiteral(" 1. Цена"),
    QStringLiteral(" 2. Качество"),
    QStringLiteral(" 3. Сроки"),
    QString(),
    QStringLiteral("[Объекты оценки]"),
    QStringLiteral(" 1. Альфа"),
    QStringLiteral(" 2. Бета"),
    QStringLiteral(" 3. Гамма"),
    QStringLiteral(" 4. Дельта"),
};

// Returns no value when the command ran to its end and the message when an error ended it, so a
// test can check the state and the pane either way.
std::optional<QString> Run(TCommandState& state, LinesHost& host)
{
    return kelm::RunCommand([&] { host.RunHierarchy(state); });
}

/// Runs the command with the dialog answering path.
std::optional<QString> RunOn(TCommandState& state, LinesHost& host, const QString& path)
{
    // Gives the dialog exactly one answer. Calling Run without setting an answer stands for the
    // user pressing Cancel.
    host.DialogAnswers = {path};
    return Run(state, host);
}

/// A decomposition that fails on its call number failing and is ALGLIB's otherwise.
kelm::EigenSolver FailingOnCall(int failing)
{
    // The counter is shared so that copies of the function go on counting together; a counter held
    // by value would start afresh in each copy. It also runs on across commands. Call 1 is the
    // criteria matrix, call 2 that of criterion 1.
    auto calls = std::make_shared<int>(0);
    return
        [calls, failing](const kelm::TReal2DArray& a, int n, kelm::TReal1DArray& wr,
                         kelm::TReal1DArray& wi, kelm::TReal2DArray& vl, kelm::TReal2DArray& vr) {
            // Returns before ALGLIB is called, so the output arrays stay as the caller passed
            // them.
            if (++*calls == failing)
                return false;
            return kelm::AlglibEigenSolver(a, n, wr, wi, vl, vr);
        };
}

// One report line of numbers: seven characters for each value and nothing between them.
QString Fields(const QStringList& values)
{
    QString line;
    for (const QString& value : values)
        line += value.rightJustified(7);
    return line;
}

/// What the Detailed block of one entry must show apart from the solver's own figures.
struct DetailedEntry {
    QStringList Head; ///< heading, column header and the completed rows
    // Only the bare figure; the checker pads it to seven characters. Priorities, by contrast, is
    // the complete line with its padding.
    QString Lambda;
    QStringList Principal; ///< the principal vector scaled to a largest component of 1
    QString Priorities;
    QString Ci;
    QString Cr;
};

/// Checks one Detailed entry block starting at pane[at]; returns the index after it.
qsizetype CheckDetailedEntry(const QStringList& pane, qsizetype at, const DetailedEntry& entry)
{
    // The order of the matrix is taken from the principal vector, so Principal must have one value
    // per row.
    const int n = static_cast<int>(entry.Principal.size());
    // Reads one line and moves on. At the end of the pane it returns a marker and stays put, so a
    // report that is too short becomes a mismatch and not an access beyond the list.
    const auto next = [&]() -> QString {
        return at < pane.size() ? pane[at++] : QStringLiteral("<end of pane>");
    };
    // Records the failure through qFail because the QFAIL macro contains a plain return, which
    // does not fit a function with a result. qFail does not stop the test, so the result has to be
    // passed on by the callers.
    const auto expect = [&](const QString& line) {
        const qsizetype where = at;
        const QString actual = next();
        if (actual != line) {
            QTest::qFail(
                qPrintable(
                    QStringLiteral("line %1: '%2', expected '%3'").arg(where).arg(actual, line)),
                __FILE__, __LINE__);
        }
        return actual == line;
    };

    // From here each step is joined with &&, so the first mismatch stops the reading and only one
    // line is reported.
    bool ok = expect(QString());
    for (const QString& line : entry.Head)
        ok = ok && expect(line);
    ok = ok && expect(QString()) && expect(QStringLiteral("[Собственные числа матрицы]"));
    if (!ok)
        return -1;
    // The eigenvalues in the solver's order: N fields, lambda max among them.
    const QString eigenvalues = next();
    // N fields of seven characters, so 28 for order 4. This exit and the others without a message
    // of their own rely on the caller, which fails on -1 and prints the whole pane.
    if (eigenvalues.size() != 7 * n)
        return -1;
    bool hasLambda = false;
    // Field k starts at 7 * k. The whole padded field is compared, so a part of a longer number
    // cannot match.
    for (int k = 0; k < n; ++k)
        hasLambda = hasLambda || eigenvalues.mid(7 * k, 7) == entry.Lambda.rightJustified(7);
    if (!hasLambda)
        return -1;

    // Starts afresh, which loses nothing since a failure above has already returned. The vectors
    // themselves depend on the solver, so only the number of lines and their width are checked.
    ok = expect(QString()) && expect(QStringLiteral("[Собственные векторы матрицы]"));
    QStringList vectors;
    for (int j = 0; ok && j < n; ++j) {
        vectors.append(next());
        ok = vectors.last().size() == 7 * n;
    }
    ok = ok && expect(QString()) &&
         expect(QStringLiteral("[Главное (максимальное) собственное значение матрицы]")) &&
         expect(entry.Lambda.rightJustified(7)) && expect(QString()) &&
         expect(QStringLiteral("[Главный вектор матрицы]"));
    if (!ok)
        return -1;
    // As delivered: either sign, and one of the eigenvector lines.
    QStringList negated;
    // An eigenvector is determined only up to its factor, so the solver may deliver it with all
    // signs turned. The expected values are positive, so a minus in front is enough.
    for (const QString& value : entry.Principal)
        negated.append(QLatin1Char('-') + value);
    const QString principal = next();
    if (principal != Fields(entry.Principal) && principal != Fields(negated))
        return -1;
    // The principal vector has to repeat one of the lines printed before, character for character.
    if (!vectors.contains(principal))
        return -1;

    // The priorities no longer depend on the solver's sign or scale, because they are normalised
    // to a sum of 1; they can be compared exactly.
    ok = expect(QString()) &&
         expect(QStringLiteral("[Нормализованный главный вектор матрицы - приоритеты]")) &&
         expect(entry.Priorities) && expect(QString()) &&
         expect(QStringLiteral("[Индекс согласованности]")) &&
         expect(QStringLiteral("ИС = ") + entry.Ci) &&
         expect(QStringLiteral("[Отношение согласованности]")) &&
         expect(QStringLiteral("ОС = ") + entry.Cr +
                QStringLiteral(" (Если ОС<=0.1 - отношение согласованности приемлемо)"));
    // The index after the block lets the caller check the next one from there. Callers start at 1
    // or later, so a result above 0 means success.
    return ok ? at : -1;
}

} // namespace

// Each test has a temporary folder, a command state and a host that records what the command
// shows. The state carries the files, weights and solver from one run to the next, so tests with
// several runs share it on purpose.
class TestHierarchy : public QObject
{
    Q_OBJECT

private slots:
    void summaryReport_data();
    void summaryReport();
    void stateAfterFourFileFolder();
    void detailedReport();
    void entriesInNameOrderWithoutRegardToCase();
    void subFolderEntryEndsTheCommand();
    void twoEntriesWriteNothing();
    void cancelOnFirstRun();
    void cancelAfterRunReadsTheFolderAgain();
    void failingDecompositionContinues();
    void failingDecompositionKeepsEarlierValues();
    void wrongOrderEndsTheCommand_data();
    void wrongOrderEndsTheCommand();
    void hugeObjectOrderFailsInTheReader();
    void sixteenObjectsAndTwoCriteria();
};

// The separator applies both to the fields of the matrix files and to the numbers in the report,
// so one row covers reading and writing.
void TestHierarchy::summaryReport_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("point") << QChar(u'.');
    QTest::newRow("comma") << QChar(u',');
}

// At Summary the goal line is followed directly by the synthesis. Any entry of the folder
// may be the one picked.
void TestHierarchy::summaryReport()
{
    QFETCH(QChar, separator);
    QTemporaryDir dir;
    WriteFourFileFolder(dir.path(), separator);
    TCommandState state;
    LinesHost host;
    // Has to agree with the separator written into the files, or the fractions in the second
    // object matrix could not be read.
    host.Separator = separator;
    // A folder unlike the temporary one shows that the dialog opens in Data below the host's
    // folder, not where the matrices are.
    host.Folder = QStringLiteral("/opt/kelm/");

    // An object matrix is picked, not the criteria matrix, since only the folder of the file
    // counts.
    QVERIFY_RUNS(RunOn(state, host, dir.filePath("2 quality.cry")));

    // The constant is written with points. Its first overall value can be traced by hand: 0.637 *
    // 0.533 + 0.258 * 0.067 + 0.105 * 0.467 = 0.406.
    QStringList expected = QStringList{kGoalLine} + kSynthesis;
    // Needs a digit on both sides, so labels such as O.1 and list numbers such as " 1. " keep
    // their point and only numbers change.
    static const QRegularExpression number(QStringLiteral("(\\d)\\.(\\d)"));
    for (QString& line : expected) {
        // The explanatory line in brackets is fixed text and shows 0.1 with a point under either
        // separator.
        if (!line.startsWith(u'('))
            line.replace(number, QStringLiteral("\\1") + separator + QStringLiteral("\\2"));
    }
    QCOMPARE(host.Pane, expected);
    QCOMPARE(host.Caption, kCaption);
    QCOMPARE(state.ResultName, QStringLiteral("Hierarchy"));
    QCOMPARE(state.BaseFolder, dir.path() + QLatin1Char('/'));
    QCOMPARE(host.LastDialogTitle, QStringLiteral("Ввод матрицы данных из файла"));
    QCOMPARE(host.LastDialogFolder, QStringLiteral("/opt/kelm/Data"));
    QVERIFY(host.SaveEnabled);
    // The busy cursor and the update bracket are each opened once and closed again: the count
    // shows that they were used, the depth that they are balanced.
    QCOMPARE(host.BusyCount, 1);
    QCOMPARE(host.BusyDepth, 0);
    QCOMPARE(host.UpdateCount, 1);
    QCOMPARE(host.UpdateDepth, 0);
}

// File 0 is the criteria matrix; 1, 2 and 3 belong to criteria 1, 2 and 3.
void TestHierarchy::stateAfterFourFileFolder()
{
    QTemporaryDir dir;
    WriteFourFileFolder(dir.path());
    TCommandState state;
    LinesHost host;
    QVERIFY_RUNS(RunOn(state, host, dir.filePath("0 criteria.cry")));

    const QString base = dir.path() + QLatin1Char('/');
    // Full paths in name order. The positions matter, since entry 0 is read as the criteria matrix
    // and entry k as that of criterion k.
    QCOMPARE(state.HierarchyFiles, QStringList({base + "0 criteria.cry", base + "1 price.cry",
                                                base + "2 quality.cry", base + "3 time.cry"}));
    // One less than the number of entries, because the first one holds the criteria.
    QCOMPARE(state.CriteriaCount, 3);
    QCOMPARE(state.ObjectCount, 4);
    QCOMPARE(state.CriteriaNameCount, 3);
    // One list for the goal, the criteria and the objects, in that order. CriteriaNameCount tells
    // where the objects begin: after the goal and three names, at index 4.
    QCOMPARE(state.ItemNames, QStringList({"Выбор поставщика", "Цена", "Качество", "Сроки", "Альфа",
                                           "Бета", "Гамма", "Дельта"}));
    // One slot more than there are criteria: the last one holds lambda max, 3.03851 here.
    // ObjectWeights has such an extra row too, below its four objects and with one column per
    // criterion.
    QCOMPARE(state.CriteriaWeights.size(), size_t(4));
    QCOMPARE(state.ObjectWeights.size(), size_t(5));
    for (const auto& row : state.ObjectWeights)
        QCOMPARE(row.size(), size_t(3));
    QCOMPARE(state.MatrixOrder, 4);

    QVERIFY(qAbs(state.CriteriaWeights[0] - 0.63699) < 1e-5);
    QVERIFY(qAbs(state.CriteriaWeights[3] - 3.03851) < 1e-5);
    // The consistent matrices have exact priorities: 8 / (8 + 4 + 2 + 1) for the first object
    // under criterion 1 and, with the order reversed, for the last object under criterion 2. Hence
    // the narrow tolerance.
    QVERIFY(qAbs(state.ObjectWeights[0][0] - 8.0 / 15) < 1e-12);
    QVERIFY(qAbs(state.ObjectWeights[3][1] - 8.0 / 15) < 1e-12);
    // Row 4 is the lambda max row and column 2 the third criterion, the inconsistent matrix.
    QVERIFY(qAbs(state.ObjectWeights[4][2] - 4.03098) < 1e-5);
    // The items are sorted upwards, so the best object stands last. It is object 1 with 0.406,
    // which has index 0.
    QCOMPARE(state.RankItems.size(), size_t(4));
    QCOMPARE(kelm::RankIndex(state.RankItems[3]), 0);
}

// Checks the block of each matrix in turn and then the synthesis, which must be the same as at
// Summary.
void TestHierarchy::detailedReport()
{
    QTemporaryDir dir;
    WriteFourFileFolder(dir.path());
    TCommandState state;
    state.DetailedReport = true;
    LinesHost host;
    QVERIFY_RUNS(RunOn(state, host, dir.filePath("3 time.cry")));

    const QString objects = QStringLiteral("       O.1    O.2    O.3    O.4");
    // The figures follow from the files. For the criteria, the priorities 0.637, 0.258 and 0.105
    // divided by the largest give 1, 0.405 and 0.164, and the index is (3.0385 - 3) / 2 = 0.019.
    // The rows in the heads show the completed matrix, with the reciprocals filled in below the
    // diagonal.
    const QList<DetailedEntry> entries{
        {{"         Матрица [Критерии-Критерии].  Число  объектов 3", "       K.1    K.2    K.3",
          "K.1  1.000  3.000  5.000", "K.2  0.333  1.000  3.000", "K.3  0.200  0.333  1.000"},
         "3.039",
         {"1.000", "0.405", "0.164"},
         "  0.637  0.258  0.105",
         "0.019",
         "0.033"},
        {{"         Матрица [Объекты-Критерий.1].  Число  объектов 4.", objects,
          "O.1  1.000  2.000  4.000  8.000", "O.2  0.500  1.000  2.000  4.000",
          "O.3  0.250  0.500  1.000  2.000", "O.4  0.125  0.250  0.500  1.000"},
         "4.000",
         {"1.000", "0.500", "0.250", "0.125"},
         "  0.533  0.267  0.133  0.067",
         "0.000",
         "0.000"},
        {{"         Матрица [Объекты-Критерий.2].  Число  объектов 4.", objects,
          "O.1  1.000  0.500  0.250  0.125", "O.2  2.000  1.000  0.500  0.250",
          "O.3  4.000  2.000  1.000  0.500", "O.4  8.000  4.000  2.000  1.000"},
         "4.000",
         {"0.125", "0.250", "0.500", "1.000"},
         "  0.067  0.133  0.267  0.533",
         "0.000",
         "0.000"},
        {{"         Матрица [Объекты-Критерий.3].  Число  объектов 4.", objects,
          "O.1  1.000  2.000  3.000  4.000", "O.2  0.500  1.000  2.000  3.000",
          "O.3  0.333  0.500  1.000  2.000", "O.4  0.250  0.333  0.500  1.000"},
         "4.031",
         {"1.000", "0.593", "0.343", "0.204"},
         "  0.467  0.277  0.160  0.095",
         "0.010",
         "0.011"},
    };

    QCOMPARE(host.Pane.value(0), kGoalLine);
    qsizetype at = 1;
    for (const DetailedEntry& entry : entries) {
        at = CheckDetailedEntry(host.Pane, at, entry);
        QVERIFY2(at > 0, qPrintable(QStringLiteral("block '%1' of\n").arg(entry.Head[0]) +
                                    host.Pane.join(u'\n')));
    }
    // Everything after the last block must be the synthesis, with nothing before or behind it.
    QCOMPARE(host.Pane.mid(at), kSynthesis);
}

// Hidden entries, sub-folders and links (even broken ones) take their place like files; b..., C...
// and d... sort as letters, not as codes.
void TestHierarchy::entriesInNameOrderWithoutRegardToCase()
{
    QTemporaryDir dir;
    // The contents do not matter here: the list of files is made before any of them is read.
    for (const char* name : {"d.cry", "C.cry", "b.cry", ".hidden"})
        kelm::test::WriteBytes(dir.filePath(name), "1");
    QVERIFY(QDir(dir.path()).mkdir("e sub"));
    // The target is never created, so the link is broken and still has to be listed.
    QVERIFY(QFile::link(dir.filePath("missing"), dir.filePath("F link")));
    TCommandState state;
    LinesHost host;
    // The result is ignored on purpose, since these entries do not form a hierarchy; only the list
    // and the sizes derived from it are of interest.
    RunOn(state, host, dir.filePath("C.cry"));

    const QString base = dir.path() + QLatin1Char('/');
    // Sorting by character codes would put "C.cry" and "F link" before "b.cry", as capitals have
    // the lower codes.
    QCOMPARE(state.HierarchyFiles, QStringList({base + ".hidden", base + "b.cry", base + "C.cry",
                                                base + "d.cry", base + "e sub", base + "F link"}));
    // Six entries give five criteria, and the weights have one slot more for lambda max. Both are
    // set from the number of entries alone.
    QCOMPARE(state.CriteriaCount, 5);
    QCOMPARE(state.CriteriaWeights.size(), size_t(6));
}

// A folder among the entries is not skipped: it takes the place of criterion 1, and opening it as
// a file fails.
void TestHierarchy::subFolderEntryEndsTheCommand()
{
    QTemporaryDir dir;
    WriteMatrix(dir.filePath("0 criteria.cry"), {{"1", "3"}, {"0", "1"}}, "Цель", {"А", "Б"});
    QVERIFY(QDir(dir.path()).mkdir("1 sub"));
    // Needed for the count: three entries mean two criteria, which agrees with the order of the
    // criteria matrix and lets the run get as far as the folder.
    WriteMatrix(dir.filePath("2 objects.cry"), {{"1", "2"}, {"0", "1"}});
    TCommandState state;
    LinesHost host;

    QCOMPARE(RunOn(state, host, dir.filePath("0 criteria.cry")),
             QStringLiteral("Cannot open file ") + dir.filePath("1 sub") + QLatin1Char('.'));
    // The goal line was written before the error and stays in the pane.
    QCOMPARE(host.Pane, QStringList{QStringLiteral("       Цель анализа - Цель")});
    // An error in the middle of the run must still close the update bracket and take the busy
    // cursor back. Saving stays disabled because the report is incomplete.
    QCOMPARE(host.UpdateDepth, 0);
    QCOMPARE(host.BusyDepth, 0);
    QVERIFY(!host.SaveEnabled);
    QCOMPARE(host.Caption, kCaption);
}

// Two entries mean one criterion, for which there is nothing to synthesise. The files hold no
// matrices, so the run can succeed only if neither of them is parsed.
void TestHierarchy::twoEntriesWriteNothing()
{
    QTemporaryDir dir;
    kelm::test::WriteBytes(dir.filePath("a.cry"), "not a matrix");
    kelm::test::WriteBytes(dir.filePath("b.cry"), "");
    TCommandState state;
    LinesHost host;
    host.Pane = QStringList{"an earlier report"};

    QVERIFY_RUNS(RunOn(state, host, dir.filePath("b.cry")));
    // The earlier report is cleared although nothing replaces it; caption, result name and saving
    // are set as after a full run.
    QCOMPARE(host.Pane, QStringList());
    QCOMPARE(host.Caption, kCaption);
    QCOMPARE(state.ResultName, QStringLiteral("Hierarchy"));
    QVERIFY(host.SaveEnabled);
    QCOMPARE(state.CriteriaCount, 1);
    QCOMPARE(state.CriteriaWeights.size(), size_t(2));
    QCOMPARE(host.BusyDepth, 0);
    QCOMPARE(host.UpdateDepth, 0);
}

// No folder has been chosen yet, so Cancel has nothing to read again.
void TestHierarchy::cancelOnFirstRun()
{
    TCommandState state;
    LinesHost host;
    host.Pane = QStringList{"an earlier report"};
    const QString caption = host.Caption;

    // No answer is set for the dialog, which stands for Cancel. This is not an error, so the
    // command has to end without a message.
    QVERIFY_RUNS(Run(state, host));
    QCOMPARE(host.DialogCount, 1);
    // The pane is cleared even so, while the caption and the result name stay untouched.
    QCOMPARE(host.Pane, QStringList());
    QCOMPARE(host.Caption, caption);
    QVERIFY(host.SaveEnabled);
    QCOMPARE(host.BusyCount, 0);
    QCOMPARE(host.UpdateDepth, 0);
    // The count is the number of entries less one, and the list is empty: 0 - 1 = -1.
    QCOMPARE(state.CriteriaCount, -1);
    QVERIFY(state.CriteriaWeights.empty());
    QCOMPARE(state.ResultName, QString());
}

// Cancel re-reads the folder of the last run from disk, also after a single-matrix command
// changed the caption and the shared state; picking a file elsewhere replaces the list.
void TestHierarchy::cancelAfterRunReadsTheFolderAgain()
{
    QTemporaryDir dir;
    WriteFourFileFolder(dir.path());
    TCommandState state;
    LinesHost host;
    QVERIFY_RUNS(RunOn(state, host, dir.filePath("1 price.cry")));
    const QStringList report = host.Pane;

    // Leaves the state, caption and pane as a command on a single matrix would, to show that the
    // hierarchy takes none of it over.
    const QString matrixCaption = QStringLiteral("KELM.AHP - Анализ данных из файла \"x\"  Nо = 2");
    host.SetCaption(matrixCaption);
    state.ResultName = QStringLiteral("x");
    state.ItemNames = QStringList{"g", "a", "b"};
    state.MatrixOrder = 2;
    host.Pane = QStringList{"a single-matrix report"};

    // Cancelled, so the run uses the files listed by the first one and must produce the same
    // report.
    QVERIFY_RUNS(Run(state, host));
    QCOMPARE(host.Pane, report);
    // Only picking a file sets the caption and the result name; on Cancel those of the other
    // command remain.
    QCOMPARE(host.Caption, matrixCaption);
    QCOMPARE(state.ResultName, QStringLiteral("x"));
    // Still the one from the first run: the cancelled run adds none.
    QCOMPARE(host.BusyCount, 1);
    QCOMPARE(host.UpdateDepth, 0);

    // Changes the file on disk between two cancelled runs. The new goal can appear only if the
    // file is really read again and no earlier contents are reused.
    WriteMatrix(dir.filePath("0 criteria.cry"), kCriteria, QStringLiteral("Новая цель"),
                {QStringLiteral("Цена"), QStringLiteral("Качество"), QStringLiteral("Сроки")});
    QVERIFY_RUNS(Run(state, host));
    QCOMPARE(host.Pane.value(0), QStringLiteral("       Цель анализа - Новая цель"));

    // A folder with one empty file: it replaces the list, and with no object matrix the pane is
    // left empty without an error.
    QTemporaryDir other;
    kelm::test::WriteBytes(other.filePath("only.cry"), "");
    QVERIFY_RUNS(RunOn(state, host, other.filePath("only.cry")));
    QCOMPARE(state.HierarchyFiles, QStringList{other.filePath("only.cry")});
    QCOMPARE(host.Pane, QStringList());
}

// The matrix of criterion 1 does not converge: nothing is stored for it, so its column of
// a fresh state stays 0, and the run goes on to the synthesis.
void TestHierarchy::failingDecompositionContinues()
{
    QTemporaryDir dir;
    WriteFourFileFolder(dir.path());
    TCommandState state;
    // Call 1 decomposes the criteria matrix and call 2 the first object matrix.
    state.Solver = FailingOnCall(2);
    LinesHost host;
    QVERIFY_RUNS(RunOn(state, host, dir.filePath("0 criteria.cry")));

    // At Summary no matrix blocks are printed, so the failure line comes right after the goal and
    // before the synthesis.
    QCOMPARE(host.Pane.mid(0, 2), QStringList({kGoalLine, kFailed}));
    // The synthesis is the usual one except for the figures that depend on criterion 1; the
    // indices count the lines of kSynthesis from 0.
    QStringList expected = kSynthesis;
    expected[7] = QStringLiteral("O.1  0.000  0.067  0.467");
    expected[8] = QStringLiteral("O.2  0.000  0.133  0.277");
    expected[9] = QStringLiteral("O.3  0.000  0.267  0.160");
    expected[10] = QStringLiteral("O.4  0.000  0.533  0.095");
    expected[11] = QStringLiteral("Max  0.000  4.000  4.031");
    // The ratio is still computed from the stored lambda max of 0: (0 - 4) / 3 = -1.333, divided
    // by the random index 0.9 for order 4, gives -1.481.
    expected[12] = QStringLiteral(" OC -1.481  0.000  0.011");
    // Criterion 1 adds nothing and the rest is not normalised again. Object 1 has 0.258 * 0.067 +
    // 0.105 * 0.467 = 0.066, and the four values add up to 0.363, the weight of the other two
    // criteria.
    expected[17] = QStringLiteral("  0.066  0.063  0.086  0.148");
    expected[21] = QStringLiteral("    O.4    O.3    O.1    O.2");
    expected[22] = QStringLiteral("  0.148  0.086  0.066  0.063");
    QCOMPARE(host.Pane.mid(2), expected);
    QVERIFY(host.SaveEnabled);
}

// After a full run the arrays hold that run's values; a matrix that fails next time leaves
// them, so the synthesis is the same. At Detailed the failure line follows its matrix block.
void TestHierarchy::failingDecompositionKeepsEarlierValues()
{
    QTemporaryDir dir;
    WriteFourFileFolder(dir.path());
    TCommandState state;
    LinesHost host;
    QVERIFY_RUNS(RunOn(state, host, dir.filePath("0 criteria.cry")));

    state.DetailedReport = true;
    // Set only after the complete first run, so the counter starts with the second one and again
    // hits the matrix of criterion 1.
    state.Solver = FailingOnCall(2);
    // No file is picked: the run reads the same folder again with the state, and so the weights,
    // of the first one.
    QVERIFY_RUNS(Run(state, host));

    const QStringList& pane = host.Pane;
    // The heading of the failed matrix. The column header and four rows follow, so block + 5 is
    // the last row and the failure line stands directly below it, without a blank line.
    const qsizetype block =
        pane.indexOf(QStringLiteral("         Матрица [Объекты-Критерий.1].  Число  объектов 4."));
    QVERIFY(block > 0);
    QCOMPARE(pane.value(block + 5), QStringLiteral("O.4  0.125  0.250  0.500  1.000"));
    QCOMPARE(pane.value(block + 6), kFailed);
    QCOMPARE(pane.value(block + 7), QString());
    QCOMPARE(pane.value(block + 8),
             QStringLiteral("         Матрица [Объекты-Критерий.2].  Число  объектов 4."));
    // The matrices after the failed one are decomposed normally.
    QCOMPARE(pane.count(kFailed), 1);
    // Compared from the end, because the length of the blocks before it is of no interest here.
    QCOMPARE(pane.mid(pane.size() - kSynthesis.size()), kSynthesis);
}

void TestHierarchy::wrongOrderEndsTheCommand_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("orderLine");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("pane");

    // The pane shows how far the run came. A wrong criteria matrix ends it before the goal line is
    // written; a wrong object matrix ends it after that.
    const QStringList none;
    const QStringList goal{kGoalLine};
    QTest::newRow("criteria above the entry count") << "0 criteria.cry"
                                                    << "4"
                                                    << "has order 4, expected 3." << none;
    QTest::newRow("criteria below the entry count") << "0 criteria.cry"
                                                    << "2"
                                                    << "has order 2, expected 3." << none;
    // The expected 4 comes from the first object matrix, which is intact; the later ones are
    // measured against it.
    QTest::newRow("second object matrix smaller") << "2 quality.cry"
                                                  << "3"
                                                  << "has order 3, expected 4." << goal;
    QTest::newRow("last object matrix larger") << "3 time.cry"
                                               << "5"
                                               << "has order 5, expected 4." << goal;
}

// Orders that break the hierarchy's shape end the run right after the order is read, so
// nothing is stored beyond the weights' sizes; the cursor and the update bracket come back.
void TestHierarchy::wrongOrderEndsTheCommand()
{
    QFETCH(QString, entry);
    QFETCH(QString, orderLine);
    QFETCH(QString, message);
    QFETCH(QStringList, pane);

    QTemporaryDir dir;
    WriteFourFileFolder(dir.path());
    const int order = orderLine.toInt();
    Rows rows;
    // Builds a complete matrix of the wrong order, with as many names, so the order is the only
    // thing that can be refused.
    for (int i = 0; i < order; ++i) {
        QStringList row;
        for (int j = 0; j < order; ++j)
            row.append(i == j ? "1" : i < j ? "2" : "0");
        rows.append(row);
    }
    // Replaces one file of the valid folder under the same name; the number of entries stays the
    // same.
    WriteMatrix(dir.filePath(entry), rows, "Цель", QStringList(order, "Имя"));

    TCommandState state;
    LinesHost host;
    QCOMPARE(RunOn(state, host, dir.filePath(entry)),
             QStringLiteral("Matrix file %1 ").arg(dir.filePath(entry)) + message);
    QCOMPARE(host.Pane, pane);
    QCOMPARE(host.UpdateDepth, 0);
    QCOMPARE(host.BusyDepth, 0);
    QVERIFY(!host.SaveEnabled);
    // Sized from the four entries, not from the order in the file.
    QCOMPARE(state.CriteriaWeights.size(), size_t(4));
    // A goal line in the pane means that the criteria and the first object matrix were accepted,
    // so the object weights exist and must have kept their size. In the other rows they were not
    // reached.
    if (!pane.isEmpty()) {
        QCOMPARE(state.ObjectWeights.size(), size_t(5));
        for (const auto& row : state.ObjectWeights)
            QCOMPARE(row.size(), size_t(3));
    }
}

// The weights of the objects are sized from the first object matrix only once its rows have
// been read, so an order line far beyond what the file holds allocates nothing.
void TestHierarchy::hugeObjectOrderFailsInTheReader()
{
    QTemporaryDir dir;
    WriteMatrix(dir.filePath("0.cry"), {{"1", "3"}, {"0", "1"}}, "Цель", {"А", "Б"});
    // The order line promises two thousand million rows, but the file ends after one field.
    kelm::test::WriteMatrixFile(dir.filePath("1.cry"), "2000000000\n    1");
    WriteMatrix(dir.filePath("2.cry"), {{"1", "2"}, {"0", "1"}});
    TCommandState state;
    LinesHost host;

    // The reader stops at the first field that is missing and reports it as an empty number.
    QCOMPARE(RunOn(state, host, dir.filePath("0.cry")),
             QStringLiteral("'' is not a valid floating point value."));
    // The order is stored as soon as it is read, before the rows, so ObjectCount keeps the huge
    // value. The weights must still be empty.
    QCOMPARE(state.ObjectCount, 2000000000);
    QVERIFY(state.ObjectWeights.empty());
    QCOMPARE(host.UpdateDepth, 0);
    QCOMPARE(host.BusyDepth, 0);
}

// Two criteria (ratio 0 by definition) and objects of order 16: the order-16 blocks have a
// consistency index but no ratio, and the synthesis has no ratio row.
void TestHierarchy::sixteenObjectsAndTwoCriteria()
{
    QTemporaryDir dir;
    WriteMatrix(dir.filePath("a.cry"), {{"1", "3"}, {"0", "1"}}, "Цель", {"К1", "К2"});
    Rows objects;
    QStringList names;
    // The first object is judged 2 against every other and those are equal among themselves. The
    // weights are thus 2:1:...:1 with the sum 17, which gives 2/17 = 0.118 and 1/17 = 0.059.
    for (int i = 0; i < 16; ++i) {
        QStringList row;
        for (int j = 0; j < 16; ++j)
            row.append(j < i ? "0" : i == 0 && j > 0 ? "2" : "1");
        objects.append(row);
        names.append(QStringLiteral("Объект %1").arg(i + 1));
    }
    WriteMatrix(dir.filePath("b.cry"), objects, "К1", names);
    WriteMatrix(dir.filePath("c.cry"), objects, "К2", names);
    TCommandState state;
    state.DetailedReport = true;
    LinesHost host;
    QVERIFY_RUNS(RunOn(state, host, dir.filePath("a.cry")));
    const QStringList& pane = host.Pane;

    // All three matrices print an index, but only the criteria matrix prints a ratio.
    QCOMPARE(pane.count(QStringLiteral("[Индекс согласованности]")), 3);
    QCOMPARE(pane.count(QStringLiteral("[Отношение согласованности]")), 1);
    const qsizetype ratio = pane.indexOf(QStringLiteral("[Отношение согласованности]"));
    QCOMPARE(pane.value(ratio + 1),
             QStringLiteral("ОС = 0.000 (Если ОС<=0.1 - отношение согласованности приемлемо)"));
    // One blank line, then the block of the first object matrix: nothing else follows the ratio.
    QCOMPARE(pane.value(ratio + 2), QString());
    QCOMPARE(pane.value(ratio + 3),
             QStringLiteral("         Матрица [Объекты-Критерий.1].  Число  объектов 16."));
    // Each label is preceded by four spaces whatever its length, so from O.10 on the header
    // columns are one character wider than the number fields.
    QString header = QStringLiteral("       O.1");
    for (int k = 2; k <= 16; ++k)
        header += QStringLiteral("    O.%1").arg(k);
    QCOMPARE(pane.value(ratio + 4), header);

    // The title of the synthesis serves as the anchor: negative offsets look at the end of the
    // last object block, positive ones at the synthesis.
    const qsizetype vector =
        pane.indexOf(QStringLiteral("[Главный вектор матрицы (Критерии-Критерии)]"));
    QVERIFY(vector > 0);
    // The index and its value are followed at once by the blank line, so the block ends without a
    // ratio.
    QCOMPARE(pane.value(vector - 3), QStringLiteral("[Индекс согласованности]"));
    QCOMPARE(pane.value(vector - 2), QStringLiteral("ИС = 0.000"));
    QCOMPARE(pane.value(vector - 1), QString());
    QCOMPARE(pane.value(vector + 1), QStringLiteral("    К.1    К.2    Max     OC"));
    // The judgement 3 between two criteria gives 3/4 and 1/4. An order 2 matrix is consistent, so
    // lambda max is 2 and the ratio 0.
    QCOMPARE(pane.value(vector + 2), QStringLiteral("  0.750  0.250  2.000  0.000"));
    // The object rows run from offset 6 to 21, one for each of the 16 objects, followed by the
    // lambda max row at 22.
    QCOMPARE(pane.value(vector + 6), QStringLiteral("O.1  0.118  0.118"));
    QCOMPARE(pane.value(vector + 21), QStringLiteral("O.16  0.059  0.059"));
    QCOMPARE(pane.value(vector + 22), QStringLiteral("Max 16.000 16.000"));
    // With a ratio row this line would hold it; here the table ends and the note about the
    // acceptable ratio is left out too.
    QCOMPARE(pane.value(vector + 23), QString());
    QCOMPARE(pane.value(vector + 24),
             QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]"));
    // Both criteria rate the objects alike, so the weighting changes nothing: 0.75 * 0.118 + 0.25
    // * 0.118 = 0.118.
    QCOMPARE(pane.value(vector + 26),
             QStringLiteral("  0.118") + QStringLiteral("  0.059").repeated(15));
    QCOMPARE(pane.last(), QStringLiteral("16. Объект 16"));
}

QTEST_GUILESS_MAIN(TestHierarchy)
#include "tst_hierarchy.moc"
