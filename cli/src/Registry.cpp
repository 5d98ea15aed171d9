// SPDX-License-Identifier: MIT
// The registry of subcommands, with the built-in ones and their help.
#include "Subcommands.h"

#include <algorithm>
#include <iterator>

namespace kelm::cli
{

namespace
{

// Holds the subcommands and answers two questions about them: the full list in display order, and
// the entry for a name. Entries come from the constant BuiltIn table and from a vector that
// SubcommandRegistration objects fill, such as the one for report. Those constructors have to run
// before a listing or a lookup can see their entries. AllSubcommands merges both sources and sorts
// by Order; FindSubcommand searches them in turn and ignores Order. The two macros are help text
// shared by table entries and are undefined after the table.
#define KELM_REPORT_OPTIONS                                                                        \
    "  --detailed             the Detailed report instead\n"                                       \
    "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"   \
    "  --output=FILE          also write the report as Save does (Windows-1251, CR LF); not\n"     \
    "                         the input file nor an entry of the hierarchy folder\n"               \
    "  --format=json|csv      print the results as one JSON object or as CSV rows (UTF-8)\n"       \
    "                         instead of the report; not with --output\n"

// Shared by methods and diagnose, which add their own lines after it. Neighbouring string literals
// are joined with nothing between them, so each printed line needs its own line end, the last one
// too, or the entry's next text would run on from it. The options match what InsightFlags and
// InsightValued return; a change there has to be made here as well.
#define KELM_INSIGHT_OPTIONS                                                                       \
    "  --format=json          print one JSON object instead of the Russian text report\n"          \
    "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"   \
    "  --hierarchy            PATH is a file of a hierarchy folder (a folder always is one)\n"     \
    "  --missing=METHOD       complete a matrix file's missing judgements (\"?\") by llsm\n"       \
    "                         (default), harker or optimal for its figures\n"

// An entry gives the name, the Order, a one-line summary, the synopsis, the option help and the
// handler. Gaps between the Order values let an entry go between two others without renumbering,
// as import-survey (67) sits between group (65) and write (70). Names must stay unique, since
// lookup stops at the first match. The help is plain text and enforces nothing: an option works
// only if the handler accepts it, so text and handler change together.
const Subcommand BuiltIn[] = {
    {"matrix", 10, "analyse one matrix file and print the report of Matrix > Summary",
     "  kelm-cli matrix    [--format=text|json|csv] [--detailed] [--decimal-separator=C]\n"
     "                     [--output=FILE] FILE\n",
     KELM_REPORT_OPTIONS "A FILE of - reads the matrix file from standard input.\n", RunMatrix},
    {"hierarchy", 20, "analyse a hierarchy folder and print the report of Hierarchy > Summary",
     "  kelm-cli hierarchy [--format=text|json|csv] [--detailed] [--decimal-separator=C]\n"
     "                     [--output=FILE] PATH\n",
     KELM_REPORT_OPTIONS, RunHierarchy},
    {"tree", 25, "analyse a decision tree of any depth: node weights and the objects' ranking",
     "  kelm-cli tree [--mode=distributive|ideal|multiplicative|all] [--copy-test]\n"
     "                [--missing=llsm|harker|optimal] [--format=text|json|csv]\n"
     "                [--decimal-separator=C] PATH\n",
     "  --mode=M               synthesise distributive (the default), ideal, multiplicative\n"
     "                         or all three side by side\n"
     "  --copy-test            also add a copy of each object in turn and report the ranks\n"
     "                         it reverses (Belton & Gear)\n"
     "  --missing=METHOD       complete missing judgements (\"?\") by llsm (default), harker,\n"
     "                         optimal; their CR is that of the completion (approximate)\n"
     "  --format=json|csv      one JSON object or CSV rows instead of the text report\n"
     "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"
     "PATH is a folder whose children may be folders (sub-criteria), at any depth; it prints\n"
     "each node's local and global weight, lambda max and CR, and the objects' overall\n"
     "priorities and ranking.\n",
     RunTree},
    {"sensitivity", 30, "how far each criterion's weight can move before the ranking changes",
     "  kelm-cli sensitivity [--criterion=K] [--curves] [--steps=N] [--format=text|json|csv]\n"
     "                       [--node=NAME/NAME...] [--mode=distributive|ideal]\n"
     "                       [--missing=llsm|harker|optimal] [--decimal-separator=C] PATH\n",
     "  --criterion=K          the per-criterion parts for criterion K alone\n"
     "  --node=NAME/NAME...    on a tree (a folder with sub-folders): the node that these\n"
     "                         children's names lead to from the goal, its sub-criteria's\n"
     "                         weights varied; without it every node, and at the goal the\n"
     "                         reversals over the objects' scores within each subtree\n"
     "  --mode=distributive|ideal  the synthesis whose scores are varied (distributive)\n"
     "  --curves               also the overall priorities over the weight from 0 to 1\n"
     "  --steps=N              N intervals of the curves (default 20)\n"
     "  --missing=METHOD       complete missing judgements (\"?\") by llsm (default), harker,\n"
     "                         optimal\n"
     "  --format=json|csv      one JSON object, or CSV rows: the reversal table, or the\n"
     "                         curves with --curves\n"
     "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"
     "It prints the stability intervals, crossings, rank reversals, critical criteria and the\n"
     "most critical judgement.\n",
     RunSensitivity},
    {"methods", 40, "priority methods and consistency measures of a matrix or a hierarchy",
     "  kelm-cli methods  [--format=text|json] [--decimal-separator=C] [--hierarchy]\n"
     "                    [--missing=llsm|harker|optimal] PATH\n",
     KELM_INSIGHT_OPTIONS
     "The eigenvector, the row geometric mean and the normalised column sums side by side, with\n"
     "the consistency measures; for a hierarchy every matrix and the overall priorities of\n"
     "each method. A PATH of - reads one matrix file from standard input.\n",
     RunMethods},
    {"diagnose", 50, "every judgement of a matrix by its deviation, with a suggested revision",
     "  kelm-cli diagnose [--top=K] [--all-values] [--format=text|json] [--decimal-separator=C]\n"
     "                    [--hierarchy] [--missing=llsm|harker|optimal] PATH\n",
     KELM_INSIGHT_OPTIONS
     "  --top=K                print only the first K judgements\n"
     "  --all-values           add Harker's value and the value that minimises lambda max\n"
     "Each judgement comes with its implied value, a suggested revision and what it does to\n"
     "lambda max, CR and the ranking; for a hierarchy also to the overall ranking. A PATH of -\n"
     "reads one matrix file from standard input.\n",
     RunDiagnose},
    {"batch", 60, "analyse many matrix files or hierarchies into JSON Lines or CSV",
     "  kelm-cli batch [--hierarchy] [--tree [--mode=M]] [--format=json|csv] [--jobs=N]\n"
     "                 [--decimal-separator=C] FILE|DIR ...\n",
     "  --hierarchy            each argument is a hierarchy PATH instead\n"
     "  --tree                 each argument is a tree PATH, printed as tree prints it (CSV:\n"
     "                         one row per object and mode); --mode as for tree\n"
     "  --format=json|csv      JSON Lines (the default) or CSV rows\n"
     "  --jobs=N               analyse N inputs at a time (default: the processors it may use)\n"
     "  --decimal-separator=C  read the fields with C instead of the locale's separator\n"
     "Every FILE is analysed as matrix does (a DIR: its entries ending in .cry), in input\n"
     "order; a failed input gives its error and the run goes on (exit status 1).\n",
     RunBatch},
    {"group", 65, "aggregate the judgements of several members into the group's priorities",
     "  kelm-cli group [--aggregate=aij|aip-geometric|aip-arithmetic|node-aip-arithmetic|\n"
     "                  node-aip-geometric|all] [--weights=W,W,...|--weights-file=FILE]\n"
     "                 [--max-cr=X] [--mode=distributive|ideal|multiplicative]\n"
     "                 [--missing=llsm|harker|optimal] [--format=text|json|csv]\n"
     "                 [--decimal-separator=C] MEMBER ...\n",
     "  --aggregate=SCHEME     aij (default: judgements' weighted geometric mean), aip-* (the\n"
     "                         members' overall priorities), node-aip-* (at every node), all\n"
     "  --weights=W,...        one weight per member (default equal); --weights-file=FILE\n"
     "                         reads member,weight lines\n"
     "  --max-cr=X             leave out members whose CR exceeds X at any node\n"
     "  --mode=M               synthesise distributive (the default), ideal or multiplicative\n"
     "  --missing=METHOD       complete missing judgements by llsm (default), harker, optimal\n"
     "  --format=json|csv      one JSON object or CSV rows instead of the text report\n"
     "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"
     "Each MEMBER is a matrix file or a hierarchy folder, all of one structure (\"?\" marks a\n"
     "missing judgement); it prints the group's priorities per scheme, each member's CR,\n"
     "GCOMPI and compatibility, and the panel's consensus (Goepel's S*).\n",
     RunGroup},
    {"import-survey", 67, "a survey table into one matrix file or folder per respondent",
     "  kelm-cli import-survey [--signed] [--decimal-separator=C] TEMPLATE CSV OUTDIR\n",
     "  --signed               cells k >= 1 favour A, -k favour B\n"
     "  --decimal-separator=C  write the fields with C instead of the locale's separator\n"
     "CSV is shaped as TEMPLATE: columns respondent, [weight,] \"NODE: A vs B\"...; cells 3,\n"
     "1/3, empty for missing; a weight column also gives OUTDIR/weights.csv.\n",
     RunImportSurvey},
    {"write", 70, "write a matrix file from judgements given as JSON",
     "  kelm-cli write [--decimal-separator=C] JUDGEMENTS.json OUT\n",
     "  --decimal-separator=C  write the fields with C instead of the locale's separator\n"
     "JUDGEMENTS.json is UTF-8: {\"goal\": \"...\", \"names\": [\"...\", ...], \"matrix\": "
     "[[...], ...]},\n"
     "the full judgement matrix (a_ii = 1, a_ji = 1/a_ij, each upper value at least 1 or 1/k\n"
     "with 1 < k < 10); what would not read back is refused, OUT left as it was. A\n"
     "JUDGEMENTS.json of - reads standard input.\n",
     RunWrite},
    {"encode", 80, "scramble a plain UTF-8 text into a matrix file",
     "  kelm-cli encode [--raw] PLAIN OUT\n",
     "  --raw                  take the Windows-1251 bytes unconverted\n"
     "A PLAIN of - reads standard input.\n",
     RunEncode},
    {"decode", 90, "print the unscrambled text of a matrix file",
     "  kelm-cli decode [--raw] FILE\n",
     "  --raw                  give the Windows-1251 bytes unconverted\n"
     "A FILE of - reads standard input.\n",
     RunDecode},
};

#undef KELM_REPORT_OPTIONS
#undef KELM_INSIGHT_OPTIONS

// Keeps the registered entries in a function-local static, which is built on the first call.
// Registration objects are constructed during static initialisation, in an order that C++ leaves
// open between source files, so a vector at namespace scope could be used before its own
// constructor had run. Going through this function means the vector exists whenever a registration
// reaches it.
std::vector<Subcommand>& Registered()
{
    static std::vector<Subcommand> registered;
    // Returned by reference, so additions land in the one vector that the listing and the lookup
    // read; a copy would lose them.
    return registered;
}

} // namespace

// Works by its side effect: constructing the object adds the entry, and the object need not be
// used again. Duplicates are not checked. A repeated name appears twice in the list, while lookup
// gives the first match, the built-in one if there is such.
SubcommandRegistration::SubcommandRegistration(const Subcommand& subcommand)
{
    // push_back copies the entry, which matters because reportRegistration passes a temporary made
    // from its braced list, gone once the initialisation is over.
    Registered().push_back(subcommand);
}

// Builds a new vector on each call, so a caller may change its copy without touching the registry.
// Entries registered later are missing from a list already taken.
std::vector<Subcommand> AllSubcommands()
{
    std::vector<Subcommand> all(std::begin(BuiltIn), std::end(BuiltIn));
    all.insert(all.end(), Registered().begin(), Registered().end());
    // The stable sort keeps entries of equal Order as they were joined: built-in before
    // registered, and registered ones in the order of their constructors. For example, report (55)
    // is appended behind decode (90) and moves up to follow diagnose (50).
    std::stable_sort(all.begin(), all.end(),
                     [](const Subcommand& a, const Subcommand& b) { return a.Order < b.Order; });
    return all;
}

// Returns a pointer to the stored entry, or nullptr for an unknown name, which the caller has to
// test for. A pointer into BuiltIn holds for the whole run; one into the registered vector holds
// until a further registration makes the vector grow, so lookups belong after static
// initialisation.
const Subcommand* FindSubcommand(const QString& name)
{
    // The loop variable must be a reference, because its address is returned; a copy would leave
    // the pointer dangling. Names compare whole and case-sensitively: matrix is found here, while
    // Matrix and mat are not.
    for (const Subcommand& subcommand : BuiltIn)
        if (name == QLatin1String(subcommand.Name))
            return &subcommand;
    // Reached only for names outside the table. report takes this way, as it matches no built-in
    // name.
    for (const Subcommand& subcommand : Registered())
        if (name == QLatin1String(subcommand.Name))
            return &subcommand;
    return nullptr;
}

} // namespace kelm::cli
