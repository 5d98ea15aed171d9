// SPDX-License-Identifier: MIT
#include "Fixtures.h"

#include "kelm/data/Completion.h"
#include "kelm/data/FileWriter.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/MatrixWriter.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Commands.h"

#include <QDir>

#include <vector>

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

// Makes the benchmarks' input and keeps what they share: random matrices in memory and on disk, a
// LAPACK eigen solver, and cached decompositions and report lines. Random values come from a
// generator with a given seed, so repeated runs work on the same matrices. The sample folder must
// be set and filled before the cached functions are called. Their caches are keyed by order alone
// and never refreshed, so a later change of folder or files goes unnoticed, and they take no lock.
extern "C" void openblas_set_num_threads(int threads);

namespace kelm::bench
{

namespace
{

// Ends in a slash once SetSampleDir has run; callers rely on that when they append a name.
QString g_sampleDir;

/// One judgement of Saaty's scale: 1 to 9 (code 0 to 8) or 1/2 to 1/9 (code 9 to 16).
int DrawCode(std::mt19937& random)
{
    // The standard fixes the numbers of mt19937 but not those of its distributions, so a plain
    // remainder gives the same codes with every standard library.
    return static_cast<int>(random() % 17u);
}

double JudgementOf(int code)
{
    // Code 8 gives 9, code 9 gives 1/2 and code 16 gives 1/9.
    return code < 9 ? code + 1 : 1.0 / (code - 7);
}

/// The five-character field of a judgement: "    7" or "  0.4" (the file's way of saying 1/4).
QString FieldOf(int code, bool leftAligned)
{
    const QString text =
        code < 9 ? QString::number(code + 1) : QStringLiteral("0.") + QString::number(code - 7);
    return leftAligned ? text.leftJustified(5) : text.rightJustified(5);
}

} // namespace

TReal2DArray RandomReciprocalMatrix(int n, std::uint32_t seed)
{
    std::mt19937 random(seed);
    // Starting from ones settles the diagonal; the loops draw the upper triangle and mirror it as
    // reciprocals.
    TReal2DArray m(size_t(n), TReal1DArray(size_t(n), 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double v = JudgementOf(DrawCode(random));
            m[size_t(i)][size_t(j)] = v;
            m[size_t(j)][size_t(i)] = 1.0 / v;
        }
    return m;
}

// Writes the order, n rows of five-character fields, the goal and n names, one per line. The same
// seed does not give the matrix of RandomReciprocalMatrix: the last column takes its draw modulo
// 9, so a draw of 10 means 2 there but 1/3 in the other function.
QString MatrixPlainText(int n, std::uint32_t seed, const QString& goal, const QString& namePrefix)
{
    std::mt19937 random(seed);
    QStringList lines;
    lines.append(QString::number(n));
    for (int i = 0; i < n; ++i) {
        QString line;
        line.reserve(5 * n);
        for (int j = 0; j < n; ++j) {
            const bool last = j == n - 1;
            if (j < i) {
                line += QStringLiteral("    0");
            } else if (j == i) {
                // Only the last row has its diagonal in the last column, and there the 1 must come
                // first in its field to survive the cut.
                line += last ? QStringLiteral("1    ") : QStringLiteral("    1");
            } else {
                // A cut last field keeps its first character only: a whole judgement there.
                const int code = last ? int(random() % 9u) : DrawCode(random);
                line += FieldOf(code, last);
            }
        }
        lines.append(line);
    }
    lines.append(goal);
    for (int k = 1; k <= n; ++k)
        lines.append(namePrefix + QLatin1Char(' ') + QString::number(k));
    return lines.join(QLatin1Char('\n'));
}

void WriteMatrixFile(const QString& path, const QString& plainText)
{
    const auto encoded = EncodeMatrixText(plainText);
    if (!std::holds_alternative<QByteArray>(encoded))
        throw std::runtime_error(("cannot scramble " + path).toStdString());
    SaveBytes(path, std::get<QByteArray>(encoded));
}

QString SampleDir()
{
    return g_sampleDir;
}

void SetSampleDir(const QString& folder)
{
    g_sampleDir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

namespace
{

// 00.cry compares the criteria and 01.cry onwards compare the objects under each of them. Seed 100
// goes to the criteria and 100 + c to criterion c, so the matrices of one folder differ in their
// draws.
void WriteHierarchy(const QString& folder, int criteria, int objects)
{
    QDir().mkpath(folder);
    WriteMatrixFile(folder + QStringLiteral("/00.cry"),
                    MatrixPlainText(criteria, 100, QStringLiteral("Выбор лучшего объекта"),
                                    QStringLiteral("Критерий")));
    for (int c = 1; c <= criteria; ++c)
        WriteMatrixFile(folder + QStringLiteral("/%1.cry").arg(c, 2, 10, QLatin1Char('0')),
                        MatrixPlainText(objects, 100 + std::uint32_t(c), QStringLiteral("Критерий"),
                                        QStringLiteral("Объект")));
}

/// A tree folder: node matrices judging the children of every level in shape (the counts
/// from the goal down), each leaf judging objects objects.
void WriteTree(const QString& folder, const std::vector<int>& shape, size_t level, int objects,
               std::uint32_t& seed)
{
    QDir().mkpath(folder);
    const int children = shape[level];
    // seed is shared by reference through the whole recursion, so each matrix of the tree takes
    // the next number.
    WriteMatrixFile(
        folder + QStringLiteral("/0.cry"),
        MatrixPlainText(children, seed++, QStringLiteral("Узел"), QStringLiteral("Узел")));
    for (int k = 1; k <= children; ++k) {
        const QString child = folder + QStringLiteral("/%1").arg(k, 2, 10, QLatin1Char('0'));
        // Above the last level a child is a folder with its own 0.cry; on the last level it is a
        // file that judges the objects.
        if (level + 1 < shape.size())
            WriteTree(child, shape, level + 1, objects, seed);
        else
            WriteMatrixFile(
                child + QStringLiteral(".cry"),
                MatrixPlainText(objects, seed++, QStringLiteral("Узел"), QStringLiteral("Объект")));
    }
}

} // namespace

void WriteSamples(const QString& folder)
{
    QDir().mkpath(folder);
    const QString goal = QStringLiteral("Выбор лучшего объекта");
    const QString names = QStringLiteral("Объект");
    WriteMatrixFile(folder + QStringLiteral("/m9.cry"), MatrixPlainText(9, 9, goal, names));
    WriteMatrixFile(folder + QStringLiteral("/m15.cry"), MatrixPlainText(15, 15, goal, names));
    // The diagnosis's largest figure: every value of every judgement at order 50.
    WriteMatrixFile(folder + QStringLiteral("/m50.cry"), MatrixPlainText(50, 50, goal, names));
    for (const int n : ReportOrders)
        WriteMatrixFile(folder + QStringLiteral("/m%1.cry").arg(n),
                        MatrixPlainText(n, std::uint32_t(n), goal, names));
    WriteHierarchy(folder + QStringLiteral("/h9x15"), 9, 15);
    WriteHierarchy(folder + QStringLiteral("/h50x100"), 50, 100);
    std::uint32_t seed = 500;
    // Shape {2, 4, 5} gives 1 + 2 + 8 = 11 node matrices and 2 * 4 * 5 = 40 leaves, which use
    // seeds 500 to 550.
    WriteTree(folder + QStringLiteral("/t40x15"), {2, 4, 5}, 0, 15, seed);
}

void WriteBatchSamples(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const QString goal = QStringLiteral("Выбор лучшего объекта");
    const QString names = QStringLiteral("Объект");
    // The seed depends on k alone, so a larger count extends the same series: b00000.cry is equal
    // in each.
    for (int k = 0; k < count; ++k)
        WriteMatrixFile(folder + QStringLiteral("/b%1.cry").arg(k, 5, 10, QLatin1Char('0')),
                        MatrixPlainText(9, 1000 + std::uint32_t(k), goal, names));
}

// Finds eigenvalues and right eigenvectors only; vl is sized but left at zero. For a complex pair,
// columns j and j + 1 of vr hold the real and the imaginary part, as dgeev returns them.
bool LapackEigenSolver(const TReal2DArray& a, int n, TReal1DArray& wr, TReal1DArray& wi,
                       TReal2DArray& vl, TReal2DArray& vr)
{
    const auto size = size_t(n);
    // Column-major, as LAPACK works; the row-major entry point would transpose again.
    std::vector<double> work(size * size);
    // dgeev overwrites its input, so it works on this copy. At order 3, a[1][2] goes to work[1 + 2
    // * 3] = work[7].
    for (size_t i = 0; i < size; ++i)
        for (size_t j = 0; j < size; ++j)
            work[i + j * size] = a[i][j];
    std::vector<double> right(size * size);
    wr.resize(size);
    wi.resize(size);
    // With 'N' the left vectors are not referenced, but their leading dimension must still be at
    // least 1.
    double unusedLeft = 0;
    const lapack_int info = LAPACKE_dgeev(LAPACK_COL_MAJOR, 'N', 'V', n, work.data(), n, wr.data(),
                                          wi.data(), &unusedLeft, 1, right.data(), n);
    vl.assign(size, TReal1DArray(size));
    vr.assign(size, TReal1DArray(size));
    if (info != 0)
        return false;
    for (size_t j = 0; j < size; ++j) {
        double scale = 1;
        // A real eigenvector is scaled to a largest absolute entry of 1, signs kept: (2, -4, 1)
        // becomes (0.5, -1, 0.25). Complex pairs keep dgeev's scale, since their two columns would
        // need one common factor.
        if (wi[j] == 0) {
            double largest = 0;
            for (size_t i = 0; i < size; ++i)
                largest = std::max(largest, std::fabs(right[i + j * size]));
            if (largest > 0)
                scale = largest;
        }
        for (size_t i = 0; i < size; ++i)
            vr[i][j] = right[i + j * size] / scale;
    }
    return true;
}

void UseOneBlasThread()
{
    openblas_set_num_threads(1);
}

QString SamplePath(int n)
{
    return SampleDir() + QStringLiteral("m%1.cry").arg(n);
}

const PrecomputedDecomposition& DecompositionOfSample(int n)
{
    // Inserting into a std::map moves no existing element, so returned references and the pointer
    // held by PrecomputedSolver stay valid.
    static std::map<int, PrecomputedDecomposition> cache;
    auto found = cache.find(n);
    if (found == cache.end()) {
        TMatrixFile file = ReadMatrixFile(SamplePath(n));
        // The sample files hold zeros below the diagonal, so the matrix is completed before it is
        // solved.
        CompleteJudgementMatrix(file.RawMatrix, n);
        PrecomputedDecomposition d;
        TReal2DArray left;
        if (!LapackEigenSolver(file.RawMatrix, n, d.Re, d.Im, left, d.Vectors))
            throw std::runtime_error("no convergence");
        found = cache.emplace(n, std::move(d)).first;
    }
    return found->second;
}

EigenSolver PrecomputedSolver(int n)
{
    // The decomposition is found here, when the solver is made; calls then only copy it. The
    // solver ignores the matrix it is given and leaves the left vectors untouched, so it fits only
    // the sample of order n.
    const PrecomputedDecomposition* d = &DecompositionOfSample(n);
    return [d](const TReal2DArray&, int, TReal1DArray& wr, TReal1DArray& wi, TReal2DArray&,
               TReal2DArray& vr) {
        wr = d->Re;
        wi = d->Im;
        vr = d->Vectors;
        return true;
    };
}

LinesHost HostAnswering(const QString& path)
{
    LinesHost host;
    host.RepeatedAnswer = path;
    host.Folder = QStringLiteral("/opt/kelm/");
    return host;
}

const QStringList& DetailedReportLines(int n)
{
    static std::map<int, QStringList> cache;
    auto found = cache.find(n);
    if (found == cache.end()) {
        LinesHost host = HostAnswering(SamplePath(n));
        TCommandState state;
        state.DetailedReport = true;
        // Takes the eigen solution from the cache; its order must be that of the file the host
        // answers with.
        state.Solver = PrecomputedSolver(n);
        host.RunMatrix(state);
        found = cache.emplace(n, host.Pane).first;
    }
    return found->second;
}

qint64 ReportSize(const QStringList& lines)
{
    qint64 size = 0;
    // The 1 stands for the line break. Sizes are in UTF-16 units, not bytes: lines of 2 and 1
    // characters give 3 + 2 = 5.
    for (const QString& line : lines)
        size += line.size() + 1;
    return size;
}

} // namespace kelm::bench
