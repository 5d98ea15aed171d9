// SPDX-License-Identifier: MIT
// kelm-cli: the program's commands without a window, and the matrix file encoder/decoder.
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"
#include "kelm/insight/Parallel.h"
#include "kelm/reports/Commands.h"

#include <QCoreApplication>

namespace
{

int Dispatch(int argc, char* argv[])
{
    using namespace kelm::cli;
    // The arguments as the bytes they are: a file name that is not UTF-8 must reach the
    // file system unchanged.
    QStringList arguments;
    for (int k = 1; k < argc; ++k)
        arguments.append(kelm::DecodePath(argv[k]));
    QCoreApplication application(argc, argv);
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));

    const QString command = arguments.takeFirst();
    const bool help = command == QLatin1String("--help") || command == QLatin1String("-h");
    const bool version = command == QLatin1String("--version") || command == QLatin1String("-V");
    if (help || version) {
        if (!arguments.isEmpty())
            return UsageError(command + QStringLiteral(" takes no arguments"));
        Write(stdout, help ? HelpText() : QByteArray("kelm-cli " KELM_VERSION "\n"));
        return 0;
    }
    const Subcommand* subcommand = FindSubcommand(command);
    if (subcommand == nullptr) {
        if (command.startsWith(QLatin1Char('-')))
            return UsageError(QStringLiteral("unknown option ") + command);
        QStringList names;
        for (const Subcommand& known : AllSubcommands())
            names.append(QString::fromLatin1(known.Name));
        QString problem = QStringLiteral("unknown command ") + command;
        const QString meant = ClosestWord(command, names);
        if (!meant.isEmpty())
            problem += QStringLiteral("; did you mean ") + meant + QLatin1Char('?');
        return UsageError(problem);
    }
    SetCurrentSubcommand(command);
    // --help or -h anywhere before "--" asks for the subcommand's help, whatever else the
    // line holds.
    const qsizetype optionsEnd = arguments.indexOf(QStringLiteral("--"));
    const QStringList options = optionsEnd < 0 ? arguments : arguments.first(optionsEnd);
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"))) {
        Write(stdout, SubcommandHelpText(command));
        return 0;
    }
    // A wrong key is told before anything else, whatever the command would have read.
    if (const std::optional<QString> error = kelm::RunCommand([] { kelm::ScrambleKey(); }))
        return CommandError(*error);
    return subcommand->Run(arguments);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace kelm::cli;
    GuardStandardStreams();
    // No event loop to keep responsive: the helper threads of an analysis (a diagnosis's
    // revisions) run at the program's own priority.
    kelm::SetHelperNiceness(0);
    try {
        const int status = Dispatch(argc, argv);
        FinishStdout();
        return status;
    } catch (const StdoutFailure& failure) {
        return StdoutError(failure);
    }
}
