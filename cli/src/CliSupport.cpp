// SPDX-License-Identifier: MIT
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/FileError.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/reports/Commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kelm::cli
{

namespace
{

/// errno of the first failed write to stdout; 0 while every write went through.
int stdoutError = 0;

/// The subcommand that usage errors point to.
QString currentSubcommand;

/// Optimal string alignment distance: insertions, deletions, substitutions and the
/// transposition of two neighbours each count one.
qsizetype EditDistance(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    std::vector<std::vector<qsizetype>> d(size_t(n + 1), std::vector<qsizetype>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = i;
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = j;
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

/// How many continuation bytes the UTF-8 lead byte c takes (0 for none or no lead byte).
int ContinuationBytes(unsigned char c)
{
    return c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : 0;
}

/// cat -v's notation for the C0 controls, DEL and the C1 controls (U+0080 to U+009F, which
/// a terminal takes as CSI, OSC, SOS...): "^[", "^?", "M-^[". The C1 range is caught both as
/// UTF-8 characters and as lone bytes (such as a Windows-1251 byte of --raw) that no UTF-8
/// sequence holds. A line feed, a tab and a CR that ends a line (before a line feed) pass,
/// being harmless to a terminal.
QByteArray CaretNotation(const QByteArray& bytes)
{
    QByteArray shown;
    shown.reserve(bytes.size());
    int continuation = 0; // continuation bytes still due to the current UTF-8 sequence
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (continuation > 0 && c >= 0x80 && c <= 0xBF) {
            --continuation;
            shown += char(c);
            continue;
        }
        continuation = 0;
        const bool lineEnd = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if ((c < 0x20 && c != '\n' && c != '\t' && !lineEnd) || c == 0x7F) {
            shown += '^';
            shown += char(c == 0x7F ? '?' : c + 0x40);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            shown += "M-^";
            shown += char(next - 0x80 + 0x40);
            ++i;
        } else if (c >= 0x80 && c <= 0x9F) {
            shown += "M-^";
            shown += char(c - 0x80 + 0x40);
        } else {
            continuation = ContinuationBytes(c);
            shown += char(c);
        }
    }
    return shown;
}

/// A message on one line: its line breaks written as \n and \r, so that
/// stderr's last line is the whole message even where it quotes a file's text.
QString OneLine(QString message)
{
    message.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    message.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return message;
}

[[noreturn]] void FailStdout(int error)
{
    if (stdoutError == 0)
        stdoutError = error != 0 ? error : EIO;
    throw StdoutFailure{stdoutError};
}

} // namespace

void Write(FILE* stream, const QByteArray& bytes)
{
    const QByteArray shown = ::isatty(::fileno(stream)) ? CaretNotation(bytes) : bytes;
    if (stream != stdout) {
        std::fwrite(shown.constData(), 1, size_t(shown.size()), stream);
        std::fflush(stream);
        return;
    }
    if (stdoutError != 0)
        FailStdout(stdoutError);
    errno = 0;
    if (std::fwrite(shown.constData(), 1, size_t(shown.size()), stream) != size_t(shown.size()) ||
        std::fflush(stream) != 0 || std::ferror(stream))
        FailStdout(errno);
}

void GuardStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
}

void FinishStdout()
{
    if (stdoutError != 0)
        FailStdout(stdoutError);
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        FailStdout(errno);
    errno = 0;
    if (std::fclose(stdout) != 0)
        FailStdout(errno);
}

int StdoutError(const StdoutFailure& failure)
{
    // A reader that has gone is no error to tell about, as with the coreutils: the status
    // alone says that not everything was written.
    if (failure.Error != EPIPE)
        Write(stderr, QByteArray("kelm-cli: cannot write standard output: ") +
                          std::strerror(failure.Error) + '\n');
    return ExitError;
}

QByteArray UsageText()
{
    QByteArray text = "Usage:\n";
    for (const Subcommand& subcommand : AllSubcommands())
        text += subcommand.Usage;
    text += "  kelm-cli --help | --version | SUBCOMMAND --help\n";
    return text;
}

namespace
{

const char HelpFooter[] = "A valued option may also be given as --name VALUE; -- ends the "
                          "options.\n"
                          "The key is KELM_SCRAMBLE_KEY from the environment, or else the one "
                          "built in.\n"
                          "Exit status: 0 success, 1 an error of the command, 2 a wrong "
                          "command line.\n";

} // namespace

QByteArray HelpText()
{
    QByteArray text = UsageText() + "\nSubcommands:\n";
    for (const Subcommand& subcommand : AllSubcommands())
        text += QByteArray("  ") + QByteArray(subcommand.Name).leftJustified(14) + ' ' +
                subcommand.Summary + '\n';
    text += "\nkelm-cli SUBCOMMAND --help tells a subcommand's options.\n";
    text += HelpFooter;
    return text;
}

QByteArray SubcommandHelpText(const QString& name)
{
    const Subcommand* subcommand = FindSubcommand(name);
    if (subcommand == nullptr)
        return {};
    QByteArray summary = subcommand->Summary;
    if (!summary.isEmpty())
        summary[0] = QChar::toUpper(summary[0]);
    // The options, then (after a blank line) the notes: the lines that start with no blank.
    QByteArray help = subcommand->Help;
    for (qsizetype at = 0; at < help.size(); at = help.indexOf('\n', at) + 1) {
        if (help[at] != ' ') {
            help.insert(at, '\n');
            break;
        }
        if (help.indexOf('\n', at) < 0)
            break;
    }
    return QByteArray("Usage:\n") + subcommand->Usage + '\n' + summary +
           ".\n\nOptions:\n  -h, --help             this help\n" + help + '\n' + HelpFooter;
}

void SetCurrentSubcommand(const QString& name)
{
    currentSubcommand = name;
}

int UsageError(const QString& problem)
{
    const QString help =
        currentSubcommand.isEmpty()
            ? QStringLiteral("kelm-cli --help")
            : QStringLiteral("kelm-cli ") + currentSubcommand + QStringLiteral(" --help");
    Write(stderr,
          ("kelm-cli: " + problem + QStringLiteral("\nTry '") + help + QStringLiteral("'.\n"))
              .toUtf8());
    return ExitUsage;
}

QString ClosestWord(const QString& word, const QStringList& candidates)
{
    QString best;
    qsizetype bestDistance = 3;
    for (const QString& candidate : candidates) {
        const qsizetype distance = EditDistance(word, candidate);
        if (distance < bestDistance && 2 * distance < word.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

int CommandError(const QString& message, const QString& reason)
{
    if (!reason.isEmpty()) {
        if (stdoutError == 0 && std::fflush(stdout) != 0)
            stdoutError = errno != 0 ? errno : EIO;
        Write(stderr, ("kelm-cli: " + OneLine(reason) + QLatin1Char('\n')).toUtf8());
    }
    return CommandError(message);
}

int CommandError(const QString& message)
{
    // The lines before the error go out first; a failure of stdout is told after the
    // message, when main finishes stdout.
    if (stdoutError == 0 && std::fflush(stdout) != 0)
        stdoutError = errno != 0 ? errno : EIO;
    Write(stderr, OneLine(message).toUtf8() + '\n');
    return ExitError;
}

namespace
{

/// The hint for a field that reads with the other separator, in reason.
void SeparatorHint(QChar separator, QString* reason)
{
    if (reason && !separator.isNull())
        *reason =
            QStringLiteral("the file's fields use '%1'; try --decimal-separator=%1").arg(separator);
}

} // namespace

std::optional<QString> RunCommand(const std::function<void()>& command, QString* reason)
{
    QChar separator;
    std::optional<QString> error = kelm::RunCommand(command, reason, &separator);
    SeparatorHint(separator, reason);
    return error;
}

std::optional<QString> RunExplainedCommand(const std::function<void()>& command, QString* reason)
{
    QChar separator;
    std::optional<QString> error = kelm::RunExplainedCommand(command, reason, &separator);
    SeparatorHint(separator, reason);
    return error;
}

QString InputPath(const QString& argument)
{
    return argument == QLatin1String("-") ? StandardInputPath : argument;
}

bool IsSameFile(const QString& output, const QString& input)
{
    if (input == StandardInputPath)
        return false;
    const QString target = CanonicalPath(output);
    return !target.isEmpty() && (target == CanonicalPath(input) || SameEntry(output, input));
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
        if (optionsEnd || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-")) {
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
        if (!valued.contains(name)) {
            QString problem = QStringLiteral("unknown option ") + argument;
            const QString meant = ClosestWord(name, flags + valued);
            if (!meant.isEmpty())
                problem += QStringLiteral("; did you mean ") + meant + QLatin1Char('?');
            return problem;
        }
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

std::optional<QString> ParseOutputOptions(const Arguments& parsed, const QStringList& formats,
                                          OutputOptions& options)
{
    options.Format = parsed.Value(QStringLiteral("--format")).value_or(formats.front());
    if (!formats.contains(options.Format)) {
        QString taken = formats.back();
        if (formats.size() > 1)
            taken = formats.first(formats.size() - 1).join(QStringLiteral(", ")) +
                    QStringLiteral(" or ") + taken;
        return QStringLiteral("--format takes ") + taken;
    }
    QString problem;
    options.Separator = SeparatorOption(parsed, &problem);
    if (!problem.isEmpty())
        return problem;
    return std::nullopt;
}

} // namespace kelm::cli
