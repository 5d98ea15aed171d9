// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace kelm::cli
{

/// A subcommand of kelm-cli: its name, its usage lines and its entry point, which takes the
/// arguments after the name and returns the exit status.
struct Subcommand {
    const char* Name;
    const char* Usage;
    int (*Run)(const QStringList& arguments);
};

int RunMatrix(const QStringList& arguments);
int RunHierarchy(const QStringList& arguments);
int RunSensitivity(const QStringList& arguments);
int RunTree(const QStringList& arguments);
int RunBatch(const QStringList& arguments);
int RunWrite(const QStringList& arguments);
int RunEncode(const QStringList& arguments);
int RunDecode(const QStringList& arguments);
int RunMethods(const QStringList& arguments);
int RunDiagnose(const QStringList& arguments);
int RunGroup(const QStringList& arguments);
int RunImportSurvey(const QStringList& arguments);

/// Every subcommand, in the order the usage text lists them.
extern const Subcommand Subcommands[];
extern const int SubcommandCount;

} // namespace kelm::cli
