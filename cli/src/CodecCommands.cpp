// SPDX-License-Identifier: MIT
// kelm-cli encode and decode: between a plain text and the scrambled matrix file.
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/Cp1251.h"
#include "kelm/data/FileWriter.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/MatrixWriter.h"
#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"
#include "kelm/reports/Commands.h"

#include <QStringDecoder>

#include <stdexcept>
#include <variant>

namespace kelm::cli
{

namespace
{

// Converts between a plain text and the scrambled matrix file, in both directions. Each entry
// point parses its line with ParseCodec, which turns a wrong option or file count into a finished
// exit status, then does the work inside RunCommand, whose error text goes to CommandError.
// Encoding reads the whole input and saves only when no character was refused; decoding prints to
// stdout. With --raw, bytes are taken and given as they are, without a conversion from or to
// UTF-8.
QString Hex(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

/// Why encode refuses a text, as "PLAIN: line L, column C: problem". Every piece goes in
/// with one arg() call, so that a path holding "%1" stays as it is; the path is shown so
/// that a line break in it cannot split the message.
QString RefusalMessage(const QString& path, const TTextRefusal& refusal, bool raw)
{
    const QString character = QString::fromUcs4(&refusal.Character, 1);
    // With --raw the input was bytes, so the byte is named rather than a code point. Padding keeps
    // the usual widths: byte 10 shows as 0x0A, the letter A as U+0041.
    const QString code = raw ? QStringLiteral("byte 0x") + Hex(refusal.Byte, 2)
                             : QStringLiteral("U+") + Hex(refusal.Character, 4);
    QString problem;
    switch (refusal.Reason) {
    case TextRefusalReason::NotInCodePage:
        problem = QStringLiteral("the character '%1' (U+%2) is not in Windows-1251")
                      .arg(character, Hex(refusal.Character, 4));
        break;
    case TextRefusalReason::Nul:
        problem =
            QStringLiteral("a NUL character (%1) would end the text when it is read").arg(code);
        break;
    case TextRefusalReason::ScrambledToNul:
    case TextRefusalReason::ScrambledToCr:
    case TextRefusalReason::ScrambledToLf:
        problem = QStringLiteral("the character '%1' (%2) would be scrambled to %3 and not read "
                                 "back")
                      .arg(character, code,
                           refusal.Reason == TextRefusalReason::ScrambledToNul  ? "NUL"
                           : refusal.Reason == TextRefusalReason::ScrambledToCr ? "CR"
                                                                                : "LF");
        break;
    }
    return QStringLiteral("%1: line %2, column %3: %4")
        .arg(DisplayPath(path), QString::number(refusal.Line), QString::number(refusal.Column),
             problem);
}

void Encode(const Arguments& options)
{
    const QString plainPath = InputPath(options.Positional[0]);
    const QString& outPath = options.Positional[1];
    const QByteArray source = ReadFileBytes(plainPath);
    const bool raw = options.Has(QStringLiteral("--raw"));
    std::variant<QByteArray, TTextRefusal> encoded;
    if (raw) {
        encoded = EncodeMatrixBytes(source);
    } else {
        QStringDecoder decoder(QStringConverter::Utf8);
        const QString text = decoder(source);
        // Invalid bytes do not stop the decoder but become replacement characters, so the error is
        // asked for after the call. Without this check such input would reach the encoder as a
        // different text.
        if (decoder.hasError())
            throw std::runtime_error(
                QStringLiteral("%1 is not UTF-8 text").arg(DisplayPath(plainPath)).toStdString());
        encoded = EncodeMatrixText(text);
    }
    // The throw comes before SaveBytes, so a refused text leaves OUT as it was.
    if (const auto* refusal = std::get_if<TTextRefusal>(&encoded))
        throw std::runtime_error(RefusalMessage(plainPath, *refusal, raw).toStdString());
    SaveBytes(outPath, std::get<QByteArray>(encoded));
}

void Decode(const Arguments& options)
{
    const QByteArray plain = Unscramble(ReadFileBytes(InputPath(options.Positional[0])));
    Write(stdout, options.Has(QStringLiteral("--raw")) ? plain : FromCp1251(plain).toUtf8());
}

/// Parses a codec command's line: --raw and count files.
std::optional<int> ParseCodec(const QStringList& arguments, int count, const QString& what,
                              Arguments& parsed)
{
    // A returned value is the exit status of a usage error already printed, and the caller must
    // end with it. nullopt means that parsed is complete.
    if (const auto problem = ParseArguments(arguments, {QStringLiteral("--raw")}, {}, parsed))
        return UsageError(*problem);
    // Encode and Decode index Positional without looking at its size and rely on this count.
    if (parsed.Positional.size() != count)
        return UsageError(what);
    return std::nullopt;
}

} // namespace

int RunEncode(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto status =
            ParseCodec(arguments, 2, QStringLiteral("encode takes PLAIN and OUT"), parsed))
        return *status;
    // This has to come before Encode, which would otherwise replace its own source. Standard input
    // never counts as the same file, so "-" passes with any OUT.
    if (IsSameFile(parsed.Positional[1], InputPath(parsed.Positional[0])))
        return UsageError(
            QStringLiteral("OUT %1 is the input file").arg(DisplayPath(parsed.Positional[1])));
    QString reason;
    const std::optional<QString> error = RunCommand([&] { Encode(parsed); }, &reason);
    return error ? CommandError(*error, reason) : 0;
}

// The result goes to stdout, so there is no OUT to compare with the input as in RunEncode.
int RunDecode(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto status =
            ParseCodec(arguments, 1, QStringLiteral("decode takes one file"), parsed))
        return *status;
    QString reason;
    const std::optional<QString> error = RunCommand([&] { Decode(parsed); }, &reason);
    return error ? CommandError(*error, reason) : 0;
}

} // namespace kelm::cli
