// SPDX-License-Identifier: MIT
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/MatrixFile.h"

namespace kelm::cli
{

void Write(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

QByteArray UsageText()
{
    QByteArray text = "Usage:\n";
    for (int k = 0; k < SubcommandCount; ++k)
        text += Subcommands[k].Usage;
    text += "  kelm-cli --help | --version\n";
    return text;
}

int UsageError(const QString& problem)
{
    Write(stderr, ("kelm-cli: " + problem + QLatin1Char('\n')).toUtf8());
    Write(stderr, UsageText());
    return ExitUsage;
}

int CommandError(const QString& message)
{
    std::fflush(stdout);
    Write(stderr, message.toUtf8() + '\n');
    return ExitError;
}

std::optional<QString> Arguments::Value(const QString& name) const
{
    const auto found = Values.constFind(name);
    if (found == Values.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> ParseArguments(const QStringList& arguments, const QStringList& flags,
                                      const QStringList& valued, Arguments& parsed)
{
    bool optionsEnd = false;
    for (qsizetype k = 0; k < arguments.size(); ++k) {
        const QString& argument = arguments[k];
        if (optionsEnd || !argument.startsWith(QLatin1String("--"))) {
            parsed.Positional.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        if (flags.contains(argument)) {
            parsed.Flags.append(argument);
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        if (!valued.contains(name))
            return QStringLiteral("unknown option ") + argument;
        if (equals >= 0) {
            parsed.Values.insert(name, argument.mid(equals + 1));
        } else {
            if (k + 1 >= arguments.size())
                return name + QStringLiteral(" takes a value");
            parsed.Values.insert(name, arguments[++k]);
        }
    }
    return std::nullopt;
}

std::optional<QChar> SeparatorOption(const Arguments& parsed, QString* problem)
{
    const std::optional<QString> value = parsed.Value(QStringLiteral("--decimal-separator"));
    if (!value)
        return std::nullopt;
    if (value->size() != 1) {
        *problem = QStringLiteral("--decimal-separator takes one character");
        return std::nullopt;
    }
    const QChar c = value->front();
    // The separator stands inside the number grammar of the fields, and Save writes it in
    // Windows-1251: a character of the grammar would change how a field reads, and one the
    // code page lacks would be saved as something else.
    if (c.isDigit() || QStringLiteral(" \t+-Ee$").contains(c) || c.unicode() < 0x20 ||
        SeparatorByte(c) == '\0') {
        *problem = QStringLiteral("--decimal-separator cannot be '%1': it must be a character of "
                                  "Windows-1251 that is not a digit, blank, tab, sign, "
                                  "exponent or \"$\"")
                       .arg(c);
        return std::nullopt;
    }
    return c;
}

} // namespace kelm::cli
