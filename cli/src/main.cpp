// SPDX-License-Identifier: MIT
// kelm-cli: the program's commands without a window, and the matrix file encoder/decoder.
#include "CliHost.h"

#include "kelm/CommandState.h"
#include "kelm/Commands.h"
#include "kelm/Cp1251.h"
#include "kelm/MatrixFile.h"
#include "kelm/NumberFormat.h"
#include "kelm/Scrambling.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <stdexcept>

namespace
{

constexpr int ExitError = 1;
constexpr int ExitUsage = 2;

const char Usage[] =
    "Usage:\n"
    "  kelm-cli matrix    [--detailed] [--decimal-separator=C] [--output=FILE] FILE\n"
    "  kelm-cli hierarchy [--detailed] [--decimal-separator=C] [--output=FILE] PATH\n"
    "  kelm-cli encode [--raw] PLAIN OUT\n"
    "  kelm-cli decode [--raw] FILE\n"
    "  kelm-cli --help | --version\n";

const char Help[] =
    "\n"
    "matrix     analyse one matrix file and print the report of Matrix > Summary\n"
    "hierarchy  analyse the hierarchy folder PATH (or the folder of the file PATH) and print\n"
    "           the report of Hierarchy > Summary\n"
    "  --detailed             the Detailed report instead\n"
    "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"
    "  --output=FILE          also write the report as Save does (Windows-1251, CR LF)\n"
    "encode     scramble the UTF-8 text PLAIN into the matrix file OUT\n"
    "decode     print the unscrambled text of a matrix file as UTF-8\n"
    "  --raw                  take or give the Windows-1251 bytes unconverted\n"
    "\n"
    "The key is KELM_SCRAMBLE_KEY from the environment, or else the one built in.\n";

void Write(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int UsageError(const QString& problem)
{
    Write(stderr, ("kelm-cli: " + problem + QLatin1Char('\n')).toUtf8());
    Write(stderr, Usage);
    return ExitUsage;
}

int CommandError(const QString& message)
{
    std::fflush(stdout);
    Write(stderr, message.toUtf8() + '\n');
    return ExitError;
}

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

struct Options {
    bool Detailed = false;
    bool Raw = false;
    std::optional<QChar> Separator;
    QString Output;
    QStringList Positional;
};

/// Parses the options of a subcommand; returns a problem text, empty when they are fine.
QString ParseOptions(const QStringList& arguments, bool reportOptions, Options& options)
{
    bool optionsEnd = false;
    for (const QString& argument : arguments) {
        if (optionsEnd || !argument.startsWith(QLatin1String("--"))) {
            options.Positional.append(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (reportOptions && argument == QLatin1String("--detailed")) {
            options.Detailed = true;
        } else if (reportOptions && argument.startsWith(QLatin1String("--decimal-separator="))) {
            const QString value = argument.mid(20);
            if (value.size() != 1)
                return QStringLiteral("--decimal-separator takes one character");
            options.Separator = value.front();
        } else if (reportOptions && argument.startsWith(QLatin1String("--output="))) {
            options.Output = argument.mid(9);
            if (options.Output.isEmpty())
                return QStringLiteral("--output takes a file name");
        } else if (!reportOptions && argument == QLatin1String("--raw")) {
            options.Raw = true;
        } else {
            return QStringLiteral("unknown option ") + argument;
        }
    }
    return {};
}

int RunReport(bool hierarchy, const Options& options)
{
    const QFileInfo target(options.Positional.front());
    // The open dialog gives absolute paths. A folder stands for any file in it: the
    // hierarchy command takes the folder of the chosen file.
    QString answer = target.absoluteFilePath();
    if (hierarchy && target.isDir() && !answer.endsWith(QLatin1Char('/')))
        answer += QLatin1Char('/');

    const QChar separator = options.Separator.value_or(kelm::UserDecimalSeparator());

    kelm::CliHost host(answer, separator);
    kelm::TCommandState state;
    state.DetailedReport = options.Detailed;
    std::optional<QString> error = kelm::RunCommand([&] {
        if (hierarchy)
            kelm::mmGroupClick(state, host);
        else
            kelm::mmOpenClick(state, host);
    });
    QByteArray out;
    for (const QString& line : host.Pane())
        out += line.toUtf8() + '\n';
    Write(stdout, out);
    if (!error && !options.Output.isEmpty())
        error = kelm::RunCommand([&] { kelm::SaveResults(options.Output, host.Pane()); });
    return error ? CommandError(*error) : 0;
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
        const QByteArray b = kelm::ToCp1251(character, &unmapped);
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

void Encode(const Options& options)
{
    const QString& plainPath = options.Positional[0];
    const QString& outPath = options.Positional[1];
    const QByteArray source = kelm::ReadFileBytes(plainPath);
    const QByteArray plain = options.Raw ? source : PlainBytes(plainPath, source);

    kelm::ScrambleRefusal refusal;
    const QByteArray scrambled = kelm::Scramble(plain, &refusal);
    if (refusal.Offset >= 0) {
        const auto byte = static_cast<unsigned char>(plain[refusal.Offset]);
        const auto keyByte = static_cast<unsigned char>(kelm::ScrambleKey()[refusal.Offset % 6]);
        const unsigned char result = byte ^ keyByte;
        const char* becomes = result == 0 ? "NUL" : result == '\r' ? "CR" : "LF";
        const QString code =
            options.Raw
                ? QStringLiteral("byte 0x") + Hex(byte, 2)
                : QStringLiteral("U+") +
                      Hex(kelm::FromCp1251(plain.sliced(refusal.Offset, 1)).front().unicode(), 4);
        const QString place = QStringLiteral("%1: line %2, column %3: ")
                                  .arg(plainPath)
                                  .arg(refusal.Line)
                                  .arg(refusal.Column);
        if (byte == 0)
            Fail(place + QStringLiteral("a NUL character (%1) would end the text when it is read")
                             .arg(code));
        Fail(place + QStringLiteral("the character '%1' (%2) would be scrambled to %3 and not "
                                    "read back")
                         .arg(kelm::FromCp1251(plain.sliced(refusal.Offset, 1)), code,
                              QLatin1String(becomes)));
    }

    kelm::SaveBytes(outPath, scrambled);
}

void Decode(const Options& options)
{
    const QByteArray plain = kelm::Unscramble(kelm::ReadFileBytes(options.Positional[0]));
    Write(stdout, options.Raw ? plain : kelm::FromCp1251(plain).toUtf8());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));

    const QString command = arguments.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("--version")) {
        if (!arguments.isEmpty())
            return UsageError(command + QStringLiteral(" takes no arguments"));
        Write(stdout, command == QLatin1String("--help")
                          ? QByteArray(Usage) + Help
                          : QByteArray("kelm-cli " KELM_VERSION "\n"));
        return 0;
    }

    const bool report = command == QLatin1String("matrix") || command == QLatin1String("hierarchy");
    int positionalCount = 0;
    if (report || command == QLatin1String("decode"))
        positionalCount = 1;
    else if (command == QLatin1String("encode"))
        positionalCount = 2;
    else
        return UsageError(QStringLiteral("unknown command ") + command);

    Options options;
    if (const QString problem = ParseOptions(arguments, report, options); !problem.isEmpty())
        return UsageError(problem);
    if (options.Positional.size() != positionalCount)
        return UsageError(command + (positionalCount == 1
                                         ? QStringLiteral(" takes one file")
                                         : QStringLiteral(" takes PLAIN and OUT")));

    if (report)
        return RunReport(command == QLatin1String("hierarchy"), options);
    const std::optional<QString> error = kelm::RunCommand([&] {
        if (command == QLatin1String("encode"))
            Encode(options);
        else
            Decode(options);
    });
    return error ? CommandError(*error) : 0;
}
