// SPDX-License-Identifier: MIT
// kelm-cli: the program's commands without a window, and the matrix file encoder/decoder.
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"
#include "kelm/reports/Commands.h"

#include <QCoreApplication>

#include <iterator>

namespace kelm::cli
{

const Subcommand Subcommands[] = {
    {"matrix",
     "  kelm-cli matrix    [--format=text|json|csv] [--detailed] [--decimal-separator=C]\n"
     "                     [--output=FILE] FILE\n",
     RunMatrix},
    {"hierarchy",
     "  kelm-cli hierarchy [--format=text|json|csv] [--detailed] [--decimal-separator=C]\n"
     "                     [--output=FILE] PATH\n",
     RunHierarchy},
    {"tree",
     "  kelm-cli tree [--mode=distributive|ideal|multiplicative|all] [--copy-test]\n"
     "                [--format=text|json|csv] [--decimal-separator=C] PATH\n",
     RunTree},
    {"sensitivity",
     "  kelm-cli sensitivity [--criterion=K] [--curves] [--steps=N] [--format=text|json|csv]\n"
     "                       [--node=NAME/NAME...] [--mode=distributive|ideal]\n"
     "                       [--decimal-separator=C] PATH\n",
     RunSensitivity},
    {"methods",
     "  kelm-cli methods  [--format=text|json] [--decimal-separator=C] [--hierarchy] PATH\n",
     RunMethods},
    {"diagnose",
     "  kelm-cli diagnose [--top=K] [--all-values] [--format=text|json] [--decimal-separator=C]\n"
     "                    [--hierarchy] PATH\n",
     RunDiagnose},
    {"batch",
     "  kelm-cli batch [--hierarchy] [--tree [--mode=M]] [--format=json|csv] [--jobs=N]\n"
     "                 [--decimal-separator=C] FILE|DIR ...\n",
     RunBatch},
    {"group",
     "  kelm-cli group [--aggregate=aij|aip-geometric|aip-arithmetic|node-aip-arithmetic|\n"
     "                  node-aip-geometric|all] [--weights=W,W,...|--weights-file=FILE]\n"
     "                 [--max-cr=X] [--mode=distributive|ideal|multiplicative]\n"
     "                 [--missing=llsm|harker|optimal] [--format=text|json|csv]\n"
     "                 [--decimal-separator=C] MEMBER ...\n",
     RunGroup},
    {"import-survey",
     "  kelm-cli import-survey [--signed] [--decimal-separator=C] TEMPLATE CSV OUTDIR\n",
     RunImportSurvey},
    {"write", "  kelm-cli write [--decimal-separator=C] JUDGEMENTS.json OUT\n", RunWrite},
    {"encode", "  kelm-cli encode [--raw] PLAIN OUT\n", RunEncode},
    {"decode", "  kelm-cli decode [--raw] FILE\n", RunDecode},
};
const int SubcommandCount = int(std::size(Subcommands));

namespace
{

const char Help[] =
    "\n"
    "matrix     analyse one matrix file and print the report of Matrix > Summary\n"
    "hierarchy  analyse the hierarchy folder PATH (or the folder of the file PATH) and print\n"
    "           the report of Hierarchy > Summary\n"
    "  --detailed             the Detailed report instead\n"
    "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"
    "  --output=FILE          also write the report as Save does (Windows-1251, CR LF)\n"
    "  --format=json|csv      print the results as one JSON object or as CSV rows (UTF-8)\n"
    "                         instead of the report; not with --output\n"
    "tree       analyse the decision tree of the folder PATH, whose children may be folders\n"
    "           (sub-criteria), at any depth: each node's local and global weight, lambda max\n"
    "           and CR, and the objects' overall priorities and ranking\n"
    "  --mode=M               synthesise distributive (the default), ideal, multiplicative\n"
    "                         or all three side by side\n"
    "  --copy-test            also add a copy of each object in turn and report the ranks\n"
    "                         it reverses (Belton & Gear)\n"
    "sensitivity\n"
    "           how far each criterion's weight of the hierarchy PATH can move before the\n"
    "           ranking changes: stability intervals, crossings, rank reversals, critical\n"
    "           criteria and the most critical judgement\n"
    "  --criterion=K          the per-criterion parts for criterion K alone\n"
    "  --node=NAME/NAME...    on a tree (a folder with sub-folders): the node that these\n"
    "                         children's names lead to from the goal, its sub-criteria's\n"
    "                         weights varied; without it every node, and at the goal the\n"
    "                         reversals over the objects' scores within each subtree\n"
    "  --mode=distributive|ideal  the synthesis whose scores are varied (distributive)\n"
    "  --curves               also the overall priorities over the weight from 0 to 1\n"
    "  --steps=N              N intervals of the curves (default 20)\n"
    "  --format=json|csv      one JSON object, or CSV rows: the reversal table, or the\n"
    "                         curves with --curves\n"
    "methods    the priority methods (eigenvector, row geometric mean, normalised column\n"
    "           sums) and the consistency measures of one matrix file, or of every matrix of\n"
    "           a hierarchy with the overall priorities of each method\n"
    "diagnose   every judgement of a matrix by its deviation from the priorities, with its\n"
    "           implied value, a suggested revision and what it does to lambda max, CR and\n"
    "           the ranking; for a hierarchy also to the overall ranking\n"
    "  --format=json          print one JSON object instead of the Russian text report\n"
    "  --hierarchy            PATH is a file of a hierarchy folder (a folder always is one)\n"
    "  --top=K                print only the first K judgements\n"
    "  --all-values           add Harker's value and the value that minimises lambda max\n"
    "batch      analyse every FILE as matrix does (a DIR: its entries ending in .cry) and\n"
    "           print one JSON line or the CSV rows of each, in input order; a failed\n"
    "           input gives its error and the run goes on (exit status 1)\n"
    "  --hierarchy            each argument is a hierarchy PATH instead\n"
    "  --tree                 each argument is a tree PATH, printed as tree prints it (CSV:\n"
    "                         one row per object and mode); --mode as for tree\n"
    "  --jobs=N               analyse N inputs at a time (default: the processors)\n"
    "group      aggregate the judgements of several members (matrix files or hierarchy\n"
    "           folders of one structure; \"?\" marks a missing judgement): the group's\n"
    "           priorities per scheme, each member's CR, GCOMPI and compatibility, and the\n"
    "           panel's consensus (Goepel's S*)\n"
    "  --aggregate=SCHEME     aij (default: judgements' weighted geometric mean), aip-* (the\n"
    "                         members' overall priorities), node-aip-* (at every node), all\n"
    "  --weights=W,...        one weight per member (default equal); --weights-file=FILE\n"
    "                         reads member,weight lines\n"
    "  --max-cr=X             leave out members whose CR exceeds X at any node\n"
    "  --missing=METHOD       complete missing judgements by llsm (default), harker, optimal\n"
    "import-survey\n"
    "           one matrix file (or folder) per respondent of the survey table CSV, shaped\n"
    "           as TEMPLATE: columns respondent, [weight,] \"NODE: A vs B\"...; cells 3, 1/3,\n"
    "           empty for missing; a weight column also gives OUTDIR/weights.csv\n"
    "  --signed               cells k >= 1 favour A, -k favour B\n"
    "write      write the matrix file OUT from JUDGEMENTS.json, UTF-8:\n"
    "           {\"goal\": \"...\", \"names\": [\"...\", ...], \"matrix\": [[...], ...]}, the "
    "full\n"
    "           judgement matrix (a_ii = 1, a_ji = 1/a_ij, each upper value at least 1 or 1/k\n"
    "           with 1 < k < 10); what would not read back is refused, OUT left as it was\n"
    "encode     scramble the UTF-8 text PLAIN into the matrix file OUT\n"
    "decode     print the unscrambled text of a matrix file as UTF-8\n"
    "  --raw                  take or give the Windows-1251 bytes unconverted\n"
    "\n"
    "A valued option may also be given as --name VALUE.\n"
    "The key is KELM_SCRAMBLE_KEY from the environment, or else the one built in.\n";

} // namespace

} // namespace kelm::cli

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
    if (help || command == QLatin1String("--version")) {
        if (!arguments.isEmpty())
            return UsageError(command + QStringLiteral(" takes no arguments"));
        Write(stdout, help ? UsageText() + Help : QByteArray("kelm-cli " KELM_VERSION "\n"));
        return 0;
    }
    for (const Subcommand& subcommand : Subcommands) {
        if (command != QLatin1String(subcommand.Name))
            continue;
        // A wrong key is told before anything else, whatever the command would have read.
        if (const std::optional<QString> error = kelm::RunCommand([] { kelm::ScrambleKey(); }))
            return CommandError(*error);
        return subcommand.Run(arguments);
    }
    return UsageError(QStringLiteral("unknown command ") + command);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace kelm::cli;
    GuardStandardStreams();
    try {
        const int status = Dispatch(argc, argv);
        FinishStdout();
        return status;
    } catch (const StdoutFailure& failure) {
        return StdoutError(failure);
    }
}
