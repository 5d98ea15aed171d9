// SPDX-License-Identifier: MIT
#pragma once

// Where a matrix file is written: a plain text, or a matrix given as values, into the
// scrambled bytes that the reader reads back as written. Neither writes a file: pass the
// bytes to SaveBytes (kelm/data/FileWriter.h). What cannot be stored comes back as a
// refusal value saying where and why, for the caller to word.

#include "kelm/analysis/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <variant>

namespace kelm
{

/// Why a plain text cannot be stored so that it reads back as written.
enum class TextRefusalReason {
    NotInCodePage,  ///< the character has no Windows-1251 byte
    Nul,            ///< a NUL, at which reading ends the text
    ScrambledToNul, ///< the key at the byte's place would turn it into NUL,
    ScrambledToCr,  ///< into CR
    ScrambledToLf,  ///< or into LF
};

/// The first place of a plain text that cannot be stored.
struct TTextRefusal {
    TextRefusalReason Reason = TextRefusalReason::NotInCodePage;
    /// Offset of the byte in the Windows-1251 text with CR LF line breaks (for a character
    /// outside the code page, where its byte would stand).
    qsizetype Offset = 0;
    /// 1-based line, counted at CR LF as reading does, and 1-based column in characters.
    int Line = 0;
    int Column = 0;
    /// The character, and for the reasons but NotInCodePage its Windows-1251 byte.
    char32_t Character = 0;
    unsigned char Byte = 0;
};

/// A plain text as a matrix file: Windows-1251, every line break (LF, CR LF or a lone CR) as
/// CR LF, scrambled with the key. Refused at the first character that would not read back.
std::variant<QByteArray, TTextRefusal> EncodeMatrixText(const QString& text);

/// Windows-1251 bytes as they stand (no line break converted) as a matrix file.
std::variant<QByteArray, TTextRefusal> EncodeMatrixBytes(const QByteArray& plain);

/// Why a matrix given as values cannot be written as a file that reads back to it.
enum class MatrixRefusalReason {
    Shape,         ///< not order x order values (Row: the first row that is not), or not
                   ///< order names (Row 0)
    NotAJudgement, ///< Row, Column: a diagonal value other than 1, or an upper value that is
                   ///< neither at least 1 nor 1/k with 1 < k < 10 (NaN and infinity included);
                   ///< for fields as they stand, a field that is not finite or an upper or
                   ///< diagonal field whose completion fails (0, for one)
    CannotHold,    ///< Row, Column: five characters cannot hold the upper value so that it
                   ///< reads back within 1e-12 of it (relative); for fields as they
                   ///< stand, the field's own value
    NotReciprocal, ///< Row, Column: a lower value other than the reciprocal (within 1e-12,
                   ///< relative) of the upper value as it reads back
    NotInCodePage, ///< Line, Column, Character: a character of the goal or a name without a
                   ///< Windows-1251 byte
    LineBreak,     ///< Line, Column, Character: NUL, CR or LF inside the goal or a name
    LineTooLong,   ///< Line, Column: a goal or name longer than a line the reader keeps
    NoAlignment,   ///< Line, Column, Character: at none of the six places of the goal and
                   ///< names relative to the key do they all read back; the character is
                   ///< the clash of the place that gets furthest
    FieldClash,    ///< Row, Column, Character: no place in the field lets the number read
                   ///< back (only a decimal separator that is a lowercase Latin letter or
                   ///< one of "`{|}~" can clash)
    OrderTooLarge, ///< the matrix lines would pass the longest line the reader keeps
};

/// Where and why a matrix cannot be written. Cells are 1-based (Row, Column); texts are
/// named by their 1-based line of the file (the goal is line order + 2, name k line
/// order + 2 + k) and 1-based column in characters.
struct TMatrixRefusal {
    MatrixRefusalReason Reason = MatrixRefusalReason::Shape;
    int Row = 0;
    int Column = 0;
    int Line = 0;
    /// The goal (0) or the 1-based name a text reason is about.
    int Item = 0;
    char32_t Character = 0;
};

/// A matrix file written from values: the judgement matrix as completion leaves it
/// (a_ii = 1, a_ji = 1/a_ij), the goal and the names. Reading the bytes and completing
/// the matrix gives back the order, the matrix (values of Saaty's scale exactly, others
/// within 1e-12 relative), the goal and the names.
///
/// Each upper cell is written in its five-character field in the file's own terms: a value
/// v >= 1 as v, a judgement 1/k (1 < k < 10) as k/10, with decimalSeparator; the lower cells
/// are left 0 for the completion to fill. The goal and the names are fixed text, so the
/// writer pads the last matrix line (the reader ignores what follows its fields) to the one
/// of the six places relative to the key where none of their bytes scrambles to NUL, CR or
/// LF; numbers move within their fields for the same reason. A key from the environment that
/// is no key raises its error (see ScrambleKey).
///
/// With acceptMissing, a pair whose upper and lower values are both MissingJudgement (NaN,
/// kelm/data/MatrixFile.h) is a missing judgement: the upper field is written "?", which the
/// reader reads back as MissingJudgement when it accepts missing judgements.
std::variant<QByteArray, TMatrixRefusal> EncodeMatrix(const TReal2DArray& judgements,
                                                      const QString& goal, const QStringList& names,
                                                      QChar decimalSeparator,
                                                      bool acceptMissing = false);

/// A matrix file written from its fields as they stand: fields[i][j] is the value that the
/// five-character field of row i, column j reads as, before completion, 0 for a lower field
/// left empty for the completion to fill. So a file whose cells break the reciprocal rules
/// (a lower field other than the reciprocal, a diagonal other than 1, a fraction below the
/// diagonal) can be written again as it was: reading the bytes gives back the fields
/// (exactly, or within 1e-12 relative where five characters hold no closer number), and
/// completing them gives the file's completed matrix.
///
/// The goal and names are placed, the numbers moved within their fields, and what cannot be
/// stored refused as by EncodeMatrix; NotReciprocal does not occur.
std::variant<QByteArray, TMatrixRefusal> EncodeMatrixFields(const TReal2DArray& fields,
                                                            const QString& goal,
                                                            const QStringList& names,
                                                            QChar decimalSeparator);

} // namespace kelm
