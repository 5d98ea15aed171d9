// SPDX-License-Identifier: MIT
// kelm-cli write: a matrix file from a judgement matrix, goal and names given as JSON, for
// scripts that turn survey data into matrix files.
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/FileWriter.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/MatrixWriter.h"
#include "kelm/data/NativePath.h"
#include "kelm/documents/MatrixSaving.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelm::cli
{

namespace
{

/// What the JSON file holds, checked for its shape.
struct TJudgements {
    // Becomes the goal line of the matrix file; may be empty, since ReadJudgementsJson checks only
    // that it is a text.
    QString Goal;
    QStringList Names;
    // Square after ReadJudgementsJson, with one row and one column per name in the order of Names.
    // A NaN (MissingJudgement) is left only where neither cell of a pair was given.
    TReal2DArray Matrix;
};

// Does not return, so the code after a call may rely on the condition that was tested. The
// exception ends the lambda in RunWrite before anything is saved.
[[noreturn]] void Refuse(const QString& path, const QString& problem)
{
    throw std::runtime_error((path + QStringLiteral(": ") + problem).toStdString());
}

/// A value as JSON would write it: the shortest text that reads back as the same double.
QString Number(double value)
{
    // The shortest text of a double takes at most 24 characters, as in "-1.2345678901234567e-100",
    // so the conversion cannot run out of room and result.ec needs no test.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no closing NUL; the length has to come from result.ptr.
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// Pads to four hexadecimal digits and raises them to capitals: 0x416 gives "U+0416" and 0x20ac
// gives "U+20AC". A character above U+FFFF keeps its five or six digits.
QString Code(char32_t character)
{
    return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
}

// Both numbers count from 1, as the messages show them; callers with zero-based indices add 1
// first. The text ends in ": " so that the problem can follow directly.
QString Cell(int row, int column)
{
    return QStringLiteral("row %1, column %2: ").arg(QString::number(row), QString::number(column));
}

/// The first key that an object of a valid JSON text holds twice (QJsonDocument would keep
/// the last silently), decoded; nullopt when there is none.
std::optional<QString> DuplicateKey(const QByteArray& json)
{
    // One open object or array. ExpectKey is true from "{" or a comma until the next string is
    // read, which tells a key from a text value; Keys stays empty for an array.
    struct Level {
        bool Object = false;
        bool ExpectKey = false;
        QSet<QString> Keys;
    };
    std::vector<Level> levels;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') {
            levels.push_back({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            // The text must have parsed as valid JSON before this scan: only then does every
            // closing bracket have its opening one, and pop_back on an empty vector is undefined.
            levels.pop_back();
        } else if (c == ',') {
            // A comma inside an array announces another element, not a key. In
            // {"a":["x","y"],"b":1} the comma before "y" finds the array on top and changes
            // nothing, while the one before "b" finds the object.
            if (!levels.empty() && levels.back().Object)
                levels.back().ExpectKey = true;
        } else if (c == '"') {
            qsizetype end = i + 1;
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            if (!levels.empty() && levels.back().ExpectKey) {
                // The key's text as JSON reads it, escapes and all.
                const QByteArray token = '[' + json.mid(i, end - i + 1) + ']';
                const QString key = QJsonDocument::fromJson(token).array().at(0).toString();
                if (levels.back().Keys.contains(key))
                    return key;
                levels.back().Keys.insert(key);
                levels.back().ExpectKey = false;
            }
            // Continues after the closing quote, so braces, brackets and commas inside a string
            // are not taken for structure.
            i = end;
        }
    }
    return std::nullopt;
}

// Checks from the outside in, and later steps rely on earlier ones: the syntax, repeated keys, the
// kinds of the three values, the names, then the rows against the number of names. Other keys are
// ignored unless repeated. Whether the numbers are valid judgements is left to the encoder.
TJudgements ReadJudgementsJson(const QString& path)
{
    QJsonParseError error;
    const QByteArray bytes = ReadFileBytes(path);
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        Refuse(path, QStringLiteral("not JSON: %1 at byte %2")
                         .arg(error.errorString(), QString::number(error.offset)));
    if (const std::optional<QString> key = DuplicateKey(bytes))
        Refuse(path, QStringLiteral("the key \"%1\" appears twice in one object").arg(*key));
    // For a top-level array this is an empty object, the three lookups come back undefined, and
    // the single test below refuses that case too.
    const QJsonObject object = document.object();
    const QJsonValue goal = object.value(QLatin1String("goal"));
    const QJsonValue names = object.value(QLatin1String("names"));
    const QJsonValue matrix = object.value(QLatin1String("matrix"));
    if (!document.isObject() || !goal.isString() || !names.isArray() || !matrix.isArray())
        Refuse(path, QStringLiteral("the judgements must be an object with \"goal\" (a text), "
                                    "\"names\" (an array of texts) and \"matrix\" (an array of "
                                    "rows of numbers)"));
    TJudgements judgements;
    judgements.Goal = goal.toString();
    const QJsonArray nameArray = names.toArray();
    for (qsizetype k = 0; k < nameArray.size(); ++k) {
        if (!nameArray[k].isString())
            Refuse(path, QStringLiteral("name %1 is not a text").arg(k + 1));
        judgements.Names.append(nameArray[k].toString());
    }
    const QJsonArray rows = matrix.toArray();
    const qsizetype n = judgements.Names.size();
    if (n == 0)
        Refuse(path, QStringLiteral("there are no names: a matrix file holds at least one item"));
    // From here on the indices 0 to n - 1 are valid for rows as well as for names.
    if (rows.size() != n)
        Refuse(path, QStringLiteral("the matrix has %1 rows for %2 names")
                         .arg(QString::number(rows.size()), QString::number(n)));
    for (qsizetype i = 0; i < n; ++i) {
        const QJsonArray row = rows[i].toArray();
        if (!rows[i].isArray() || row.size() != n)
            Refuse(path, QStringLiteral("row %1 is not an array of %2 numbers")
                             .arg(QString::number(i + 1), QString::number(n)));
        TReal1DArray values;
        for (qsizetype j = 0; j < n; ++j) {
            // null: a missing judgement, written as "?".
            if (row[j].isNull() && i != j) {
                // A null on the diagonal does not come here; it falls to the number test below and
                // is refused as "not a number".
                values.push_back(MissingJudgement);
                continue;
            }
            if (!row[j].isDouble())
                Refuse(path, Cell(int(i) + 1, int(j) + 1) + QStringLiteral("not a number"));
            values.push_back(row[j].toDouble());
        }
        judgements.Matrix.push_back(std::move(values));
    }
    // A judgement given on one side only stands for both.
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = 0; j < n; ++j) {
            // With null in row 1, column 2 and 0.25 in row 2, column 1, the null becomes 1 / 0.25
            // = 4. Two nulls stay NaN, and a pair given on both sides is left as it stands, even
            // if its values disagree. This needs the whole matrix, so it cannot be done while rows
            // are being read.
            double& cell = judgements.Matrix[size_t(i)][size_t(j)];
            const double partner = judgements.Matrix[size_t(j)][size_t(i)];
            if (std::isnan(cell) && !std::isnan(partner))
                cell = 1 / partner;
        }
    return judgements;
}

/// Why the matrix cannot be written, as "JUDGEMENTS.json: place: problem".
QString RefusalMessage(const QString& path, const TJudgements& judgements,
                       const TMatrixRefusal& refusal)
{
    // Takes the refusal's row and column, which count from 1. It is called only inside the cases
    // that quote a cell's value, so the other reasons do not index the matrix.
    const auto value = [&](int row, int column) {
        return Number(judgements.Matrix[size_t(row - 1)][size_t(column - 1)]);
    };
    // Built from UCS-4 because a character above U+FFFF needs two QChars.
    const QString character = QString::fromUcs4(&refusal.Character, 1);
    const QString item = refusal.Item == 0 ? QStringLiteral("the goal")
                                           : QStringLiteral("name %1").arg(refusal.Item);
    const QString line =
        QStringLiteral("line %1, column %2 (%3): ")
            .arg(QString::number(refusal.Line), QString::number(refusal.Column), item);
    const QString cell = Cell(refusal.Row, refusal.Column);
    switch (refusal.Reason) {
    case MatrixRefusalReason::Shape:
        return path + QStringLiteral(": the matrix is not square with one name for each row");
    case MatrixRefusalReason::NotAJudgement:
        // A 2 in row 3, column 3 reads "row 3, column 3: a diagonal cell holds 1, not 2".
        if (refusal.Row == refusal.Column)
            return path + QStringLiteral(": ") + cell +
                   QStringLiteral("a diagonal cell holds 1, not %1")
                       .arg(value(refusal.Row, refusal.Column));
        return path + QStringLiteral(": ") + cell +
               QStringLiteral("%1 is no judgement: an upper cell holds a value of at least 1 "
                              "or 1/k with 1 < k < 10")
                   .arg(value(refusal.Row, refusal.Column));
    case MatrixRefusalReason::CannotHold:
        return path + QStringLiteral(": ") + cell +
               QStringLiteral("five characters cannot hold %1 so that it reads back within "
                              "1e-12")
                   .arg(value(refusal.Row, refusal.Column));
    case MatrixRefusalReason::NotReciprocal:
        // The partner is the cell with row and column swapped: for row 2, column 1 holding 0.5
        // against a 3, the text is "0.5 is not the reciprocal of 3 (row 1, column 2)".
        return path + QStringLiteral(": ") + cell +
               QStringLiteral("%1 is not the reciprocal of %2 (row %3, column %4)")
                   .arg(value(refusal.Row, refusal.Column), value(refusal.Column, refusal.Row),
                        QString::number(refusal.Column), QString::number(refusal.Row));
    case MatrixRefusalReason::NotInCodePage:
        return path + QStringLiteral(": ") + line +
               QStringLiteral("the character '%1' (%2) is not in Windows-1251")
                   .arg(character, Code(refusal.Character));
    case MatrixRefusalReason::LineBreak:
        // Gives the code alone, since the character itself would break or cut the message.
        return path + QStringLiteral(": ") + line +
               QStringLiteral("a line break or NUL (%1) cannot stand inside a line")
                   .arg(Code(refusal.Character));
    case MatrixRefusalReason::LineTooLong:
        return path + QStringLiteral(": ") + line +
               QStringLiteral("a line holds at most %1 characters")
                   .arg(TMatrixTextReader::MaxLineLength);
    case MatrixRefusalReason::NoAlignment:
        return path + QStringLiteral(": ") + line +
               QStringLiteral("the goal and names cannot be placed against the key so that "
                              "they read back: the character '%1' (%2) would be scrambled to "
                              "NUL, CR or LF; write it as a capital or change it")
                   .arg(character, Code(refusal.Character));
    case MatrixRefusalReason::FieldClash:
        return path + QStringLiteral(": ") + cell +
               QStringLiteral("the decimal separator '%1' would be scrambled to NUL, CR or LF "
                              "wherever the field puts it")
                   .arg(character);
    case MatrixRefusalReason::OrderTooLarge:
        // 820 is TMatrixTextReader::MaxOrderInALine: 4096 / 5 gives 819 whole fields in 4095
        // bytes, and the last byte holds a field of one character. The number is written out here,
        // so it must follow a change of either constant.
        return path + QStringLiteral(": the order %1 is larger than the lines of a matrix file "
                                     "hold (820)")
                          .arg(judgements.Names.size());
    }
    return path;
}

} // namespace

// Faults of the command line return through UsageError before the input is read; faults in
// reading, encoding or saving come out of RunCommand and return through CommandError.
int RunWrite(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, {}, {QStringLiteral("--decimal-separator")}, parsed))
        return UsageError(*problem);
    QString problem;
    const std::optional<QChar> separatorOption = SeparatorOption(parsed, &problem);
    // The text decides, not the optional: an empty optional without a problem means that the
    // option was not given, and the user's own separator is used below.
    if (!problem.isEmpty())
        return UsageError(problem);
    if (parsed.Positional.size() != 2)
        return UsageError(QStringLiteral("write takes JUDGEMENTS.json and OUT"));
    const QString path = InputPath(parsed.Positional[0]);
    const QString& out = parsed.Positional[1];
    // Tested before any work, because saving would replace the judgements with the matrix file.
    if (IsSameFile(out, path))
        return UsageError(QStringLiteral("OUT %1 is the input file").arg(DisplayPath(out)));
    const QChar separator = separatorOption.value_or(UserDecimalSeparator());

    QString reason;
    const std::optional<QString> error = RunCommand(
        [&] {
            const TJudgements judgements = ReadJudgementsJson(path);
            // Looked for after one-sided judgements were filled in, so a null whose partner is
            // known does not count as missing.
            const bool missing = std::any_of(
                judgements.Matrix.begin(), judgements.Matrix.end(), [](const TReal1DArray& row) {
                    return std::any_of(row.begin(), row.end(),
                                       [](double v) { return std::isnan(v); });
                });
            // Both branches must return the same type: a variant of the file's bytes or a
            // TMatrixRefusal. A matrix with gaps is encoded from its cells directly; a complete
            // one goes through a TJudgementMatrix.
            const auto encoded = [&] {
                if (missing)
                    return EncodeMatrix(judgements.Matrix, judgements.Goal, judgements.Names,
                                        separator, true);
                const TJudgementMatrix document(judgements.Matrix, int(judgements.Names.size()),
                                                judgements.Goal, judgements.Names);
                return EncodeMatrixDocument(document, separator);
            }();
            // Thrown before SaveBytes, so a refused matrix leaves an existing OUT file as it was.
            if (const auto* refusal = std::get_if<TMatrixRefusal>(&encoded))
                throw std::runtime_error(RefusalMessage(path, judgements, *refusal).toStdString());
            SaveBytes(out, std::get<QByteArray>(encoded));
        },
        &reason);
    return error ? CommandError(*error, reason) : 0;
}

} // namespace kelm::cli
