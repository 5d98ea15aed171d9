// SPDX-License-Identifier: MIT
// kelm-cli encode and decode: between a plain text and the scrambled matrix file.
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/Cp1251.h"
#include "kelm/data/FileWriter.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/Scrambling.h"
#include "kelm/reports/Commands.h"

#include <QStringDecoder>

#include <stdexcept>

namespace kelm::cli
{

namespace
{

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString Hex(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

/// Plain text to the bytes of a matrix file's text: UTF-8 to Windows-1251 with every line
/// break as CR LF. A character outside the code page is refused with its place.
QByteArray PlainBytes(const QString& path, const QByteArray& source)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(source);
    if (decoder.hasError())
        Fail(QStringLiteral("%1 is not UTF-8 text").arg(path));

    QByteArray bytes;
    bytes.reserve(source.size());
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            bytes += "\r\n";
            ++line;
            column = 1;
            continue;
        }
        const qsizetype length =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        qsizetype unmapped = -1;
        const QByteArray b = ToCp1251(character, &unmapped);
        if (unmapped >= 0)
            Fail(QStringLiteral("%1: line %2, column %3: the character '%4' (U+%5) is not in "
                                "Windows-1251")
                     .arg(path)
                     .arg(line)
                     .arg(column)
                     .arg(character)
                     .arg(Hex(character.toUcs4().front(), 4)));
        bytes += b;
        i += length - 1;
        ++column;
    }
    return bytes;
}

void Encode(const Arguments& options)
{
    const QString& plainPath = options.Positional[0];
    const QString& outPath = options.Positional[1];
    const QByteArray source = ReadFileBytes(plainPath);
    const QByteArray plain =
        options.Has(QStringLiteral("--raw")) ? source : PlainBytes(plainPath, source);

    ScrambleRefusal refusal;
    const QByteArray scrambled = Scramble(plain, &refusal);
    if (refusal.Offset >= 0) {
        const auto byte = static_cast<unsigned char>(plain[refusal.Offset]);
        const auto keyByte = static_cast<unsigned char>(ScrambleKey()[refusal.Offset % 6]);
        const unsigned char result = byte ^ keyByte;
        const char* becomes = result == 0 ? "NUL" : result == '\r' ? "CR" : "LF";
        const QString code =
            options.Has(QStringLiteral("--raw"))
                ? QStringLiteral("byte 0x") + Hex(byte, 2)
                : QStringLiteral("U+") +
                      Hex(FromCp1251(plain.sliced(refusal.Offset, 1)).front().unicode(), 4);
        const QString place = QStringLiteral("%1: line %2, column %3: ")
                                  .arg(plainPath)
                                  .arg(refusal.Line)
                                  .arg(refusal.Column);
        if (byte == 0)
            Fail(place + QStringLiteral("a NUL character (%1) would end the text when it is read")
                             .arg(code));
        Fail(place +
             QStringLiteral("the character '%1' (%2) would be scrambled to %3 and not "
                            "read back")
                 .arg(FromCp1251(plain.sliced(refusal.Offset, 1)), code, QLatin1String(becomes)));
    }

    SaveBytes(outPath, scrambled);
}

void Decode(const Arguments& options)
{
    const QByteArray plain = Unscramble(ReadFileBytes(options.Positional[0]));
    Write(stdout, options.Has(QStringLiteral("--raw")) ? plain : FromCp1251(plain).toUtf8());
}

/// Parses a codec command's line: --raw and count files.
std::optional<int> ParseCodec(const QStringList& arguments, int count, const QString& what,
                              Arguments& parsed)
{
    if (const auto problem = ParseArguments(arguments, {QStringLiteral("--raw")}, {}, parsed))
        return UsageError(*problem);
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
    const std::optional<QString> error = RunCommand([&] { Encode(parsed); });
    return error ? CommandError(*error) : 0;
}

int RunDecode(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto status =
            ParseCodec(arguments, 1, QStringLiteral("decode takes one file"), parsed))
        return *status;
    const std::optional<QString> error = RunCommand([&] { Decode(parsed); });
    return error ? CommandError(*error) : 0;
}

} // namespace kelm::cli
