// SPDX-License-Identifier: MIT
// The model's loaders: a hierarchy folder as a tree of analysed matrices, and where a load
// stops, the error together with everything analysed before it.
#include "TestFiles.h"
#include "kelm/data/FileError.h"
#include "kelm/model/Loading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using kelm::TMatrixStage;

// Runs the loaders on temporary folders of matrix files and checks the tree, or the error, that
// comes back. A load result carries a value and an optional error side by side, so a failed load
// still shows what was read, and each matrix's stage tells how far it got. WriteFolder lays down
// one valid hierarchy; the tests load it whole, with one file replaced, or with its folder made
// unlistable. The other tests write small files of their own.
Q_DECLARE_METATYPE(kelm::TMatrixStage)

namespace
{

/// Order 3 and order 4 matrices with only their upper triangles given.
const QString kCriteria = kelm::test::Lines(
    {"3", "    1    3    5", "    0    1    3", "    0    0    1", "Цель", "К1", "К2", "К3"});
// Each entry above the diagonal is a power of two, 2^(column − row), so the matrix is fully
// consistent and its priorities are 8:4:2:1. Only the goal line varies between the files.
QString Objects(const QString& goal)
{
    return kelm::test::Lines({"4", "    1    2    4    8", "    0    1    2    4",
                              "    0    0    1    2", "    0    0    0    1", goal, "Альфа", "Бета",
                              "Гамма", "Дельта"});
}

// 0.cry compares three criteria, so exactly three object matrices follow, and file n has criterion
// n as its goal. Changing the order of the first means changing the number of the others.
void WriteFolder(const QString& dir)
{
    kelm::test::WriteMatrixFile(dir + "/0.cry", kCriteria);
    kelm::test::WriteMatrixFile(dir + "/1.cry", Objects("К1"));
    kelm::test::WriteMatrixFile(dir + "/2.cry", Objects("К2"));
    kelm::test::WriteMatrixFile(dir + "/3.cry", Objects("К3"));
}

} // namespace

class TestLoading : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so that the machine's regional settings do not decide how
    // numbers are read or written through the default locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void flatFolderIsTheTreeOfDepthTwo();
    void errorKeepsWhatCameBefore_data();
    void errorKeepsWhatCameBefore();
    void smallFolderIsNotRead();
    void unlistableFolderIsAnError();
    void matrixErrorKeepsTheFieldsRead();
};

void TestLoading::flatFolderIsTheTreeOfDepthTwo()
{
    QTemporaryDir dir;
    WriteFolder(dir.path());
    // Any file of the folder stands for it.
    const auto loaded = kelm::LoadHierarchy(dir.filePath("2.cry"), kelm::TNumberStyle());
    // Error is empty after a successful load, hence the guard around its message.
    QVERIFY2(loaded.Ok(), qPrintable(loaded.Error ? loaded.Error->Message : QString()));
    const kelm::TDecisionTree& tree = loaded.Value;
    QCOMPARE(tree.Folder, dir.path() + '/');
    QCOMPARE(tree.Depth(), 2);
    QCOMPARE(tree.Goal, QStringLiteral("Цель"));
    QCOMPARE(tree.Objects, (QStringList{"Альфа", "Бета", "Гамма", "Дельта"}));
    QCOMPARE(tree.Root.Name, QStringLiteral("Цель"));
    QCOMPARE(tree.Root.Children.size(), size_t(3));
    long double weights = 0;
    for (int c = 0; c < 3; ++c) {
        const kelm::TTreeNode& leaf = tree.Root.Children[size_t(c)];
        QVERIFY(leaf.Leaf);
        // File numbers are one ahead of the child index because 0.cry is the root: child 0 comes
        // from 1.cry.
        QCOMPARE(leaf.File, QString::number(c + 1) + ".cry");
        QCOMPARE(leaf.Name, "К" + QString::number(c + 1));
        QCOMPARE(leaf.Matrix.Stage, TMatrixStage::Analysed);
        // The weight is the criteria matrix's priority as the reports store it: a double.
        QCOMPARE(leaf.LocalWeight,
                 (long double)(double)tree.Root.Matrix.Analysis.Priorities[size_t(c)]);
        weights += leaf.GlobalWeight;
    }
    // Weights rounded to double need not add up to exactly 1, so a small tolerance is allowed.
    QVERIFY(std::fabs(weights - 1) < 1e-12L);
    // The fields as read, the completed matrix beside them.
    QCOMPARE(tree.Root.Matrix.Fields[1][0], 0.0);
    // The reciprocal of the 3 at [0][1]; the zero read from the file is left alone in Fields.
    QCOMPARE(tree.Root.Matrix.Completed[1][0], 1.0 / 3);
    // Every object matrix is 8:4:2:1, so the synthesis gives the same.
    QCOMPARE(tree.Ranking, (std::vector<int>{1, 2, 3, 4}));
    // Each criterion gives the first object 8 / (8 + 4 + 2 + 1), and weights that sum to 1 leave
    // that value unchanged, about 0.533.
    QVERIFY(std::fabs(tree.Overall[0] - 8.0L / 15) < 1e-9L);
}

void TestLoading::errorKeepsWhatCameBefore_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    // Counts the child nodes present after the failure, including the failing one; 0 means that
    // the root itself failed.
    QTest::addColumn<int>("children");
    QTest::addColumn<TMatrixStage>("stage");
    QTest::addColumn<QString>("message");

    // The text fails at the first line, before an order is known, so the stage stays None.
    QTest::newRow("order line that is no number")
        << "2.cry" << kelm::test::Lines({"3.5"}) << 2 << TMatrixStage::None
        << "'3.5' is not a valid integer value";
    // The order line parses, giving stage Order, but 3 does not match the order 4 of the object
    // matrices before it.
    QTest::newRow("object matrix of another order")
        << "3.cry" << kCriteria << 3 << TMatrixStage::Order
        << "Matrix file %1/3.cry has order 3, expected 4";
    // Three object files call for a criteria matrix of order 3, so an order of 4 stops the load
    // before any child is added.
    QTest::newRow("criteria matrix of another order")
        << "0.cry" << Objects("Цель") << 0 << TMatrixStage::Order
        << "Matrix file %1/0.cry has order 4, expected 3";
    // All fields are read, then completing the lower triangle needs 1 / 0 for the entry opposite
    // the zero; hence stage Read.
    QTest::newRow("zero above the diagonal")
        << "1.cry" << QString(Objects("К1")).replace("    1    2    4    8", "    1    0    4    8")
        << 1 << TMatrixStage::Read << "Floating point division by zero";
}

void TestLoading::errorKeepsWhatCameBefore()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(int, children);
    QFETCH(TMatrixStage, stage);
    QFETCH(QString, message);

    QTemporaryDir dir;
    WriteFolder(dir.path());
    // Overwrites one file of the valid folder, so the failure can only come from that entry.
    kelm::test::WriteMatrixFile(dir.filePath(entry), text);
    const auto loaded = kelm::LoadHierarchy(dir.path(), kelm::TNumberStyle());
    QVERIFY(loaded.Error);
    // The temporary path is known only at run time. A plain replace also suits the messages that
    // have no %1.
    QCOMPARE(loaded.Error->Message, QString(message).replace("%1", dir.path()));
    // Get turns the stored error into an exception, whereas Value stays readable without one.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, loaded.Get());

    // The entries before the failing one are analysed; the failing one got as far as
    // stage; none after it is read.
    const kelm::TDecisionTree& tree = loaded.Value;
    QCOMPARE(int(tree.Root.Children.size()), children);
    // Loading stops at the failure, so the failing matrix is the last child, or the root when
    // there are none.
    const kelm::TTreeNode& failed = children == 0 ? tree.Root : tree.Root.Children.back();
    QCOMPARE(failed.Matrix.Stage, stage);
    if (children > 0)
        QCOMPARE(tree.Root.Matrix.Stage, TMatrixStage::Analysed);
    // The bound leaves out the last child, which is the failing one: with two children only index
    // 0 is checked.
    for (int c = 0; c + 1 < children; ++c)
        QCOMPARE(tree.Root.Children[size_t(c)].Matrix.Stage, TMatrixStage::Analysed);
    QVERIFY(tree.Overall.empty());
}

// Neither file holds a matrix, yet the load succeeds: two entries are listed but not parsed, and
// the tree stays at depth 0. A folder that does not exist is an error instead.
void TestLoading::smallFolderIsNotRead()
{
    QTemporaryDir dir;
    kelm::test::WriteBytes(dir.filePath("a.cry"), "not a matrix");
    kelm::test::WriteBytes(dir.filePath("b.cry"), "not a matrix");
    const auto loaded = kelm::LoadHierarchy(dir.path(), kelm::TNumberStyle());
    QVERIFY(loaded.Ok());
    QCOMPARE(loaded.Value.Entries.size(), 2);
    QVERIFY(!loaded.Value.Analysed());
    QCOMPARE(loaded.Value.Depth(), 0);

    const auto missing = kelm::LoadHierarchy(dir.filePath("none"), kelm::TNumberStyle());
    QVERIFY(missing.Error);
    QCOMPARE(missing.Error->Message, "Cannot open file " + dir.filePath("none"));
}

void TestLoading::unlistableFolderIsAnError()
{
    // Permission bits do not stop root from listing a folder, so the failure could not be
    // provoked.
    if (::geteuid() == 0)
        QSKIP("root lists every folder");
    QTemporaryDir dir;
    const QString folder = dir.filePath("hidden");
    QVERIFY(QDir().mkdir(folder));
    WriteFolder(folder);
    // Passable but not readable: its files can be opened by name, it cannot be listed.
    QVERIFY(QFile::setPermissions(folder, QFile::ExeOwner));
    const auto loaded = kelm::LoadHierarchy(folder + "/0.cry", kelm::TNumberStyle());
    // Restored before the checks, because a failing one leaves the test at once and the temporary
    // directory could then not be cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(loaded.Error);
    QCOMPARE(loaded.Error->Message, "Cannot open file " + folder);
    try {
        loaded.Error->Raise();
    } catch (const kelm::TFileError& e) {
        // The reason is the system's own text, which can vary with platform and language, so it is
        // compared with strerror instead of a literal.
        QCOMPARE(e.Reason(), QString::fromLocal8Bit(std::strerror(EACCES)));
    }
}

// The zero at [0][1] breaks only the completion step, after the whole file has been read, so the
// goal, the names and the raw fields must all survive beside the error.
void TestLoading::matrixErrorKeepsTheFieldsRead()
{
    QTemporaryDir dir;
    const QString path = kelm::test::WriteMatrixFile(
        dir.filePath("m.cry"),
        kelm::test::Lines({"2", "    1    0", "    0    1", "Цель", "А", "Б"}));
    const auto loaded = kelm::LoadMatrix(path, kelm::TNumberStyle());
    QVERIFY(loaded.Error);
    QCOMPARE(loaded.Error->Message, QStringLiteral("Floating point division by zero"));
    QCOMPARE(loaded.Value.Stage, TMatrixStage::Read);
    QCOMPARE(loaded.Value.Goal, QStringLiteral("Цель"));
    QCOMPARE(loaded.Value.Names, (QStringList{"А", "Б"}));
    QCOMPARE(loaded.Value.Fields, (kelm::TReal2DArray{{1, 0}, {0, 1}}));
}

QTEST_GUILESS_MAIN(TestLoading)
#include "tst_loading.moc"
