// SPDX-License-Identifier: MIT
#pragma once

// The registry of kelm-cli's subcommands: each one's name, usage lines, help and entry
// point. `kelm-cli --help` lists them all; `kelm-cli NAME --help` (or -h) prints NAME's
// usage and help; a usage error names the subcommand whose help to read.
//
// Adding a subcommand: write its entry point in a file of its own (cli/src/ExampleCommand.cpp,
// say), list the file in cli/CMakeLists.txt, and register it there at namespace scope:
//
//     namespace kelm::cli {
//     int RunExample(const QStringList& arguments) { ... }
//     namespace {
//     const SubcommandRegistration exampleRegistration{{
//         "example", 35,
//         "what it does, in one line",
//         "  kelm-cli example [--format=text|json] [--decimal-separator=C] PATH\n",
//         "  --format=json          one JSON object instead of the Russian text report\n",
//         RunExample}};
//     } // namespace
//     } // namespace kelm::cli
//
// The order number places it in the usage text (the built-in ones are 10, 20, ..., see
// Registry.cpp); the summary is one line; the usage lines each start with two blanks and
// end with "\n"; the help text is its options (and any notes), "\n"-ended lines too. The
// entry point takes the arguments after the name (never --help or -h, which the registry
// answers) and returns the exit status; its usage problems go through UsageError, which
// names the subcommand's help. The registration runs before main (kelm-cli links its
// objects directly), so nothing else needs to change.

#include <QStringList>

#include <vector>

namespace kelm::cli
{

/// A subcommand of kelm-cli.
struct Subcommand {
    const char* Name;
    /// Its place in the usage text and --help, lowest first.
    int Order;
    /// One line: what it does.
    const char* Summary;
    /// Its usage lines, each "  kelm-cli NAME ...\n".
    const char* Usage;
    /// Its options and notes for `kelm-cli NAME --help`.
    const char* Help;
    int (*Run)(const QStringList& arguments);
};

/// Adds a subcommand to the registry when constructed (at static initialisation).
struct SubcommandRegistration {
    explicit SubcommandRegistration(const Subcommand& subcommand);
};

/// Every subcommand, by Order.
std::vector<Subcommand> AllSubcommands();
/// The subcommand of that name; nullptr when there is none.
const Subcommand* FindSubcommand(const QString& name);

int RunMatrix(const QStringList& arguments);
int RunHierarchy(const QStringList& arguments);
int RunSensitivity(const QStringList& arguments);
int RunWhatIf(const QStringList& arguments);
int RunHeadToHead(const QStringList& arguments);
int RunTree(const QStringList& arguments);
int RunBatch(const QStringList& arguments);
int RunWrite(const QStringList& arguments);
int RunEncode(const QStringList& arguments);
int RunDecode(const QStringList& arguments);
int RunMethods(const QStringList& arguments);
int RunDiagnose(const QStringList& arguments);
int RunGroup(const QStringList& arguments);
int RunReport(const QStringList& arguments);
int RunImportSurvey(const QStringList& arguments);

} // namespace kelm::cli
