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
#include <optional>

namespace kelm::cli
{

constexpr int ExitError = 1;
constexpr int ExitUsage = 2;

/// Writes bytes to a standard stream.
void Write(FILE* stream, const QByteArray& bytes);

/// Prints "kelm-cli: <problem>" and the usage text on stderr; returns ExitUsage.
int UsageError(const QString& problem);
/// Prints a command's error message as the last line of stderr; returns ExitError.
int CommandError(const QString& message);

/// The usage lines of every subcommand, in the order --help lists them.
QByteArray UsageText();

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
/// Returns the problem text for a usage error, nullopt when the line is fine.
std::optional<QString> ParseArguments(const QStringList& arguments, const QStringList& flags,
                                      const QStringList& valued, Arguments& parsed);

/// The value of --decimal-separator, checked; nullopt when absent. A problem goes to
/// *problem (usage error).
std::optional<QChar> SeparatorOption(const Arguments& parsed, QString* problem);

} // namespace kelm::cli
