// SPDX-License-Identifier: MIT
#pragma once

// What the benchmarks share: seeded judgement matrices, the matrix files written from them,
// a headless host and a LAPACK decomposition with the program's eigen solver contract.

#include "LinesHost.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kelm::bench
{

/// A positive reciprocal matrix of order n on Saaty's scale (1 to 9 and their reciprocals),
/// the same for the same seed on every platform.
TReal2DArray RandomReciprocalMatrix(int n, std::uint32_t seed);

/// The plain text of a matrix file (UTF-8, "\n" line breaks) holding the upper triangle of a
/// matrix drawn from the seed: integers as they stand, a judgement 1/k written as "0.k",
/// empty lower cells as 0. The last column is written left-aligned, so that an order of 820,
/// whose matrix lines pass the 4096-byte line limit by four characters, still reads.
QString MatrixPlainText(int n, std::uint32_t seed, const QString& goal, const QString& namePrefix);

/// Writes a scrambled matrix file as the writing tool does; throws when the text cannot be
/// stored.
void WriteMatrixFile(const QString& path, const QString& plainText);

/// The folder that holds the files written at start-up.
QString SampleDir();
void SetSampleDir(const QString& folder);

/// Writes the matrix files and hierarchy folders that the benchmarks read:
///   m9.cry, m15.cry, m820.cry, and m<N>.cry for the report-size series;
///   h9x15/ (9 criteria, 15 objects) and h50x100/ (50 criteria, 100 objects);
///   t40x15/, a tree of depth 4 (2 criteria of 4 sub-criteria of 5 leaves: 40 leaves) over
///   15 objects.
void WriteSamples(const QString& folder);

/// Writes count matrix files of order 9 (b00000.cry, ...), each from a seed of its own: the
/// inputs of the batch benchmark.
void WriteBatchSamples(const QString& folder, int count);

/// Orders of the report-size series (Detailed report building and pane filling).
inline constexpr int ReportOrders[] = {100, 200, 400, 820};

/// The benchmarks' host: its open dialog answers with path every time a command asks.
LinesHost HostAnswering(const QString& path);

/// LAPACK's dgeev (right eigenvectors only) behind the program's solver contract: each real
/// eigenvector rescaled so that its component of largest magnitude is +-1, as ALGLIB does.
bool LapackEigenSolver(const TReal2DArray& a, int n, TReal1DArray& wr, TReal1DArray& wi,
                       TReal2DArray& vl, TReal2DArray& vr);

/// Keeps OpenBLAS to the calling thread, like ALGLIB.
void UseOneBlasThread();

/// The decomposition of the completed matrix of m<N>.cry, computed once, and a solver that
/// hands it out again without computing: the reports measured without their decomposition.
struct PrecomputedDecomposition {
    TReal1DArray Re;
    TReal1DArray Im;
    TReal2DArray Vectors;
};
const PrecomputedDecomposition& DecompositionOfSample(int n);
EigenSolver PrecomputedSolver(int n);

/// The path of m<N>.cry and the Detailed report of it (through the precomputed solver).
QString SamplePath(int n);
const QStringList& DetailedReportLines(int n);
/// The characters of a report, line breaks counted.
qint64 ReportSize(const QStringList& lines);

} // namespace kelm::bench
