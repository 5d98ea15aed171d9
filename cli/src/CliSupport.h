// SPDX-License-Identifier: MIT
#pragma once

// What every kelm-cli subcommand shares: exit statuses, writing to the standard streams,
// the usage and command errors, and the option parser.

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace kelm::cli
{

constexpr int ExitError = 1;
constexpr int ExitUsage = 2;

/// Raised by a write to stdout that fails; main ends the program with it (ExitError), naming
/// the reason on stderr, or quietly when the reader of a pipe has gone.
struct StdoutFailure {
    int Error; ///< errno of the failed write
};

/// Writes bytes to a standard stream. Where the stream is a terminal, C0 controls and DEL
/// show in caret notation (a file could otherwise send escape sequences to the terminal);
/// redirected, the bytes go out exactly. stdout is flushed and checked on every write
/// (StdoutFailure); stderr is written as well as it goes, there being nowhere to complain.
void Write(FILE* stream, const QByteArray& bytes);

/// Makes sure that the standard streams' descriptors are open (on /dev/null, read-only,
/// where one was closed), so that no file the program opens takes their place and a write
/// to a closed stdout fails instead of going into that file.
void GuardStandardStreams();
/// Flushes and closes stdout; StdoutFailure when that fails or an earlier write did.
void FinishStdout();
/// Reports a failure of stdout on stderr (nothing for a broken pipe); returns ExitError.
int StdoutError(const StdoutFailure& failure);

/// The subcommand whose usage errors UsageError points to (its name; empty before one is
/// chosen). Set by main before the subcommand runs.
void SetCurrentSubcommand(const QString& name);
/// Prints "kelm-cli: <problem>" and the line "Try 'kelm-cli SUBCOMMAND --help'." (or
/// "Try 'kelm-cli --help'." before a subcommand is chosen) on stderr; returns ExitUsage.
int UsageError(const QString& problem);
/// The candidate closest to a mistyped word, when one is close enough to be meant (an edit
/// distance of at most 2, and below half the word's length); empty otherwise.
QString ClosestWord(const QString& word, const QStringList& candidates);
/// Prints a command's error message as the last line of stderr; returns ExitError.
int CommandError(const QString& message);
/// The same with the system's reason for it (RunCommand's), on a line of its own before
/// the message, where there is one.
int CommandError(const QString& message, const QString& reason);

/// The commands' error boundaries (kelm::RunCommand, kelm::RunExplainedCommand) as the
/// subcommands call them: where a field of the file would read with the other decimal
/// separator, reason receives the hint "the file's fields use ','; try
/// --decimal-separator=,", which CommandError prints before the message.
std::optional<QString> RunCommand(const std::function<void()>& command, QString* reason = nullptr);
std::optional<QString> RunExplainedCommand(const std::function<void()>& command,
                                           QString* reason = nullptr);

/// The path a FILE argument that is read once names: standard input for "-".
QString InputPath(const QString& argument);
/// Whether output names the existing file input (the same path once resolved, or the same
/// file by another name), which writing output would replace.
bool IsSameFile(const QString& output, const QString& input);

/// The usage lines of every subcommand, in the order --help lists them.
QByteArray UsageText();
/// `kelm-cli --help`: the usage lines and a line on each subcommand.
QByteArray HelpText();
/// `kelm-cli NAME --help`: the subcommand's usage lines and help.
QByteArray SubcommandHelpText(const QString& name);

/// A subcommand's command line. A valued option is given as "--name=VALUE" or as "--name"
/// followed by VALUE; "--" ends the options.
struct Arguments {
    QStringList Positional;
    QHash<QString, QString> Values;
    QStringList Flags;

    bool Has(const QString& flag) const { return Flags.contains(flag); }
    std::optional<QString> Value(const QString& name) const;
};

/// Parses arguments against the allowed flags and valued options (names with their "--").
/// Any other word starting with "-" (but "-" alone, standard input) is an unknown option,
/// with the nearest option proposed. Returns the problem text for a usage error, nullopt
/// when the line is fine.
std::optional<QString> ParseArguments(const QStringList& arguments, const QStringList& flags,
                                      const QStringList& valued, Arguments& parsed);

/// The value of --decimal-separator, checked; nullopt when absent. A problem goes to
/// *problem (usage error).
std::optional<QChar> SeparatorOption(const Arguments& parsed, QString* problem);

/// The output options of the report commands: --format, one of the command's formats (the
/// first when absent), and --decimal-separator (nullopt when absent).
struct OutputOptions {
    QString Format;
    std::optional<QChar> Separator;
};
/// Checks --format against formats ("--format takes a, b or c"), then --decimal-separator
/// (SeparatorOption). Returns the problem text for a usage error, nullopt when both are fine.
std::optional<QString> ParseOutputOptions(const Arguments& parsed, const QStringList& formats,
                                          OutputOptions& options);

} // namespace kelm::cli
