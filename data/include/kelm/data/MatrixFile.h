// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace kelm
{

/// What one matrix file holds.
struct TMatrixFile {
    int Order = 0;
    TReal2DArray RawMatrix;
    QString Goal;
    QStringList Names;
};

/// Reads matrix files: the scrambled text of order line, matrix lines of five-character
/// fields, goal line and name lines. Holds the lines of the file it loaded last.
///
/// Lines are Windows-1251 bytes; goal and names are converted with FromCp1251. Errors are
/// std::runtime_error with the message the user sees, in UTF-8.
class TMatrixTextReader
{
public:
    /// Longest line the reader keeps, in bytes; the rest of a longer line is dropped.
    static constexpr qsizetype MaxLineLength = 4096;
    /// Width of a matrix field.
    static constexpr qsizetype FieldWidth = 5;
    /// The largest order whose row a line can hold (its last field of a single character).
    static constexpr int MaxOrderInALine = int(MaxLineLength / FieldWidth) + 1;
    /// The first bytes of a text, which the reader holds whole.
    static constexpr qsizetype WholeTextLength = 1024 * 1024;

    /// decimalSeparator: the Windows-1251 byte of the user's decimal separator.
    /// acceptMissing: a field that is "?" with blanks reads as MissingJudgement instead of
    /// failing (only the group and decision-support paths ask for it).
    explicit TMatrixTextReader(char decimalSeparator = '.', bool acceptMissing = false);
    /// Leaves the room of its lines to the next reader on the thread, so that reading file
    /// after file allocates nothing for them.
    ~TMatrixTextReader();
    TMatrixTextReader(const TMatrixTextReader&) = default;
    TMatrixTextReader(TMatrixTextReader&&) = default;
    TMatrixTextReader& operator=(const TMatrixTextReader&) = default;
    TMatrixTextReader& operator=(TMatrixTextReader&&) = default;

    /// Replaces the held lines with those of the file's unscrambled text. Anything but a
    /// readable regular file fails with "Cannot open file <path>" (what the path is, is
    /// looked at before it is opened, so a FIFO is never opened), and a file of more than
    /// 2 GiB with "Out of memory", without reading it.
    ///
    /// The file is read as a stream and only as far as reading the matrix can need: the
    /// lines up to the last name line of the order that the order line gives (up to line
    /// 1 when no line could hold a row of that order, line 0 alone when it is no order),
    /// and every line that starts in the text's first WholeTextLength bytes. Other lines
    /// read as empty. So memory stays bounded by a few MB whatever the file's size.
    ///
    /// The key is ScrambleKey() as it was at the program's first load: it does not change
    /// while the program runs.
    void LoadFile(const QString& path);
    /// LoadFile for an entry that a folder listing already told to be a regular file: it
    /// is opened without a look at the path first, and its descriptor is looked at only
    /// when the first read fails, brings nothing or fills the reader's buffer (a shorter
    /// read of a regular file is the whole of it). So a small file takes one open and one
    /// read; a large one, a folder, a device or an empty FIFO put in its place fail as
    /// with LoadFile(path).
    void LoadFile(const QString& path, bool knownRegular);
    /// Line k of the held text (at most 4096 bytes), empty when the text has no line k.
    QByteArray Line(int k) const;
    /// The order line as a signed 32-bit integer: blanks, then decimal digits with an
    /// optional sign or a hexadecimal number ("$", "x", "X", "0x", "0X") read as a 32-bit
    /// two's-complement pattern, up to the end of the line.
    int ReadOrder() const;
    /// Fills matrix with N rows of the N five-character fields of lines 1 to N. Rows are
    /// built as they parse, so an order that no line can hold fails at the first field it
    /// cannot find rather than asking for memory up front. On failure matrix is unchanged.
    void ReadMatrixRows(int N, TReal2DArray& matrix) const;
    QString ReadGoal(int N) const;
    QStringList ReadNames(int N) const;

    /// The value of an order line by ReadOrder's grammar; nullopt when it is none.
    static std::optional<int> ParseOrder(QByteArrayView line);

private:
    QByteArray LineAt(qint64 k) const;
    /// Line k of the held text without a copy; valid until the next LoadFile.
    QByteArrayView LineViewAt(qint64 k) const;

    char separator_;
    bool acceptMissing_ = false;
    /// The held lines, one after the other, each cut at MaxLineLength.
    QByteArray text_;
    /// Where each line starts in text_, and its length.
    std::vector<std::pair<qsizetype, qsizetype>> lines_;
};

TMatrixFile ReadMatrixFile(const QString& path, char decimalSeparator = '.',
                           bool acceptMissing = false);

/// What a field "    ?" reads as when the reader accepts missing judgements: a quiet NaN,
/// which CompleteIncompleteMatrix turns into a mask before anything computes with it.
inline constexpr double MissingJudgement = std::numeric_limits<double>::quiet_NaN();
/// Whether a field is one "?" with blanks around it.
bool IsMissingField(QByteArrayView field);

/// The path that names standard input to the file readers (ReadMatrixFile, ReadFileBytes,
/// TMatrixTextReader::LoadFile): descriptor 0 is read as it is, a pipe or a terminal too,
/// from where it stands to its end; so it can be read once.
inline const QString StandardInputPath = QStringLiteral("/dev/stdin");

/// All bytes of a readable regular file; anything else (missing, a folder, a FIFO, a device,
/// unreadable) fails with "Cannot open file <path>" without blocking or opening it, and more
/// than 2 GiB with "Out of memory".
QByteArray ReadFileBytes(const QString& path);

/// Told the path of every file the reader opens (LoadFile, ReadFileBytes), on the thread
/// that opens it: for the tests that count how often each file is read. None is set
/// unless a test sets one; nullptr removes it.
using FileOpenObserver = void (*)(const QString& path);
void SetFileOpenObserver(FileOpenObserver observer);

/// The Windows-1251 byte for a locale's decimal separator; NUL (which no line holds) when
/// the code page has no such character.
char SeparatorByte(QChar decimalSeparator);

} // namespace kelm
