// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelm::test
{

/// The plain sources of the sample matrices.
QString SamplesDir();

/// The bytes of the file at path; empty when it cannot be read.
QByteArray ReadAll(const QString& path);

/// Writes bytes to path (creating its folder); fails the test on error.
void WriteBytes(const QString& path, const QByteArray& bytes);

/// Writes a matrix file as kelm-cli encode does (EncodeMatrixText); a text that would not
/// read back stops the test. Returns path.
QString WriteMatrixFile(const QString& path, const QString& plainText);

/// Writes a matrix file of the given order whose upper judgements are drawn (from seed)
/// from Saaty's scale, the lower ones their reciprocals; the items are named "Э1", "Э2", ….
/// Returns path.
QString WriteRandomMatrix(const QString& path, int order, const QString& goal, unsigned seed);
/// Encodes the plain source of a sample (relative to SamplesDir()) into folder under the
/// same relative path with ".cry" for ".txt", as the build encodes it. Returns the path of
/// the matrix file, or an empty string when the source cannot be read.
QString EncodeSample(const QString& folder, const QString& relative);

/// Encodes the Supplier sample and every Car sample into folder (see EncodeSample).
/// Returns the samples that could not be encoded.
QStringList EncodeSamples(const QString& folder);

/// Encodes every plain source under the sample folder sample (relative to SamplesDir(), its
/// sub-folders included) into folder (see EncodeSample). Returns the encoded folder's path,
/// or an empty string when a source could not be encoded.
QString EncodeSampleFolder(const QString& folder, const QString& sample);

/// Lines of a plain text joined with "\n" - shorthand for building fixtures in tests.
QString Lines(const QStringList& lines);

/// Runs kelm-cli with arguments; returns exit code, stdout and stderr.
struct CliResult {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};
CliResult RunCli(const QStringList& arguments, const QByteArray& input = {});
/// Runs kelm-cli with stdout and stderr on a terminal (a pty), on one processor where asked;
/// returns what the terminal got.
QByteArray RunOnTerminal(const QStringList& arguments, bool oneProcessor = false);

/// Checks a run that kelm-cli refused as a usage error: exit status 2, nothing on stdout,
/// and on stderr one line "kelm-cli: <problem>" followed by the line that points to the
/// help of subcommand ("Try 'kelm-cli SUBCOMMAND --help'.", or "Try 'kelm-cli --help'."
/// for an empty subcommand), instead of the whole usage text. The subcommand may also be
/// given by a usage line of it ("kelm-cli batch [--hierarchy]").
void VerifyUsageError(const CliResult& result, const QByteArray& subcommandOrUsage);

} // namespace kelm::test
