// SPDX-License-Identifier: MIT
// kelm-cli batch: the JSON or CSV results of many matrix files, hierarchy or tree folders in one
// process. Inputs are analysed in parallel, but written in input order as soon as each one
// and all before it are done, so only a bounded window of results is ever held.
#include "CliSupport.h"
#include "Subcommands.h"
#include "TreeOptions.h"

#include "kelm/data/FileError.h"
#include "kelm/data/FolderListing.h"
#include "kelm/data/NativePath.h"
#include "kelm/insight/Csv.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Results.h"
#include "kelm/insight/TreeAnalysis.h"
#include "kelm/insight/TreeReport.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/model/TreeLoading.h"
#include "kelm/reports/Commands.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

namespace kelm::cli
{

namespace
{

/// The result of one input: the text to write and whether it failed.
struct Outcome {
    std::string Text;
    bool Failed = false;
};

struct BatchOptions {
    bool Hierarchy = false;
    /// --tree: each argument a decision tree's folder, analysed in the modes given.
    bool Tree = false;
    std::vector<TSynthesisMode> Modes;
    bool Csv = false;
    QChar Separator;
};

/// One input: a matrix file or hierarchy folder to analyse, or a folder argument that could
/// not be listed, with the message of its error record.
struct Input {
    QString Path;
    std::optional<QString> Error;
    /// The entry of a listed folder, known to be a regular file: read without another look.
    bool Listed = false;
};

CsvRow CsvHeader(const BatchOptions& options)
{
    if (options.Tree)
        return TreeObjectCsvHeader();
    return options.Hierarchy ? HierarchyCsvHeader() : MatrixCsvHeader();
}

/// The error record of an input: an error object, or a CSV row with empty figures.
Outcome Failure(const QString& input, const QString& message, const BatchOptions& options)
{
    if (!options.Csv)
        return Outcome{options.Tree ? TreeErrorJson(input, message)
                                    : ErrorJson(options.Hierarchy, input, message),
                       true};
    const size_t width = CsvHeader(options).size() + 1;
    CsvRow row(width);
    row[0] = CsvText(PathText(input));
    row[1] = CsvText(message);
    row.back() = PathBytes(input);
    return Outcome{CsvRecord(row), true};
}

/// A tree's folder analysed as JSON or as its objects' CSV rows.
void AnalyseTree(const QString& path, const BatchOptions& options, Outcome& outcome,
                 std::vector<CsvRow>& rows)
{
    const TNumberStyle style(options.Separator);
    const TDecisionTree tree = LoadTree(path, style).Get();
    TTreeOptions treeOptions;
    treeOptions.Modes = options.Modes;
    const TTreeAnalysis analysis = kelm::AnalyseTree(tree, treeOptions);
    if (options.Csv)
        rows = TreeObjectCsvRows(tree, analysis);
    else
        outcome.Text = TreeJson(tree, analysis);
}

/// A matrix file analysed, or a hierarchy folder, as JSON or as CSV rows with an empty
/// error field; a failure as an error object or an error row.
Outcome Analyse(const Input& input, const BatchOptions& options)
{
    if (input.Error)
        return Failure(input.Path, *input.Error, options);
    Outcome outcome;
    std::vector<CsvRow> rows;
    const std::optional<QString> error = RunExplainedCommand([&] {
        if (options.Tree) {
            AnalyseTree(input.Path, options, outcome, rows);
            return;
        }
        if (options.Hierarchy) {
            if (options.Csv)
                rows = HierarchyCsvRows(LoadHierarchy(input.Path, options.Separator));
            else
                outcome.Text = HierarchyResultJson(input.Path, options.Separator);
            return;
        }
        TMatrixDocument document = DocumentOf(
            LoadMatrix(input.Path, TNumberStyle(options.Separator), AlglibEigenSolver, input.Listed)
                .Get());
        if (options.Csv)
            rows = MatrixCsvRows(document);
        else
            outcome.Text = MatrixJson(document);
    });
    if (error)
        return Failure(input.Path, *error, options);
    for (CsvRow& row : rows) {
        row.insert(row.begin() + 1, std::string());
        outcome.Text += CsvRecord(row);
    }
    return outcome;
}

/// The inputs named on the command line: a folder stands for its regular entries ending in
/// ".cry" (any case), in the hierarchy command's name order; a hierarchy argument is itself.
/// A folder that cannot be listed is one input: its error record.
std::vector<Input> Inputs(const QStringList& arguments, bool hierarchy)
{
    std::vector<Input> inputs;
    for (const QString& argument : arguments) {
        if (hierarchy || KindOf(argument) != PathKind::Folder) {
            inputs.push_back({argument, std::nullopt});
            continue;
        }
        const QString prefix =
            argument.endsWith(QLatin1Char('/')) ? argument : argument + QLatin1Char('/');
        // Names only, by their bytes: a name that is not UTF-8 must neither drop out nor
        // change. The listing tells most entries' kinds; only the others are looked at.
        QStringList names;
        try {
            for (TFolderEntry& entry : ListFolderEntries(argument)) {
                if (!entry.Name.endsWith(QLatin1String(".cry"), Qt::CaseInsensitive))
                    continue;
                const PathKind kind =
                    entry.Kind == PathKind::Missing ? KindOf(prefix + entry.Name) : entry.Kind;
                if (kind == PathKind::File)
                    names.append(std::move(entry.Name));
            }
        } catch (const TFileError& error) {
            inputs.push_back({argument, BoxMessage(QString::fromUtf8(error.what()) +
                                                   QStringLiteral(": ") + error.Reason())});
            continue;
        }
        // The case-sensitive listing first, as the hierarchy command sorts it.
        std::sort(names.begin(), names.end());
        for (const QString& name : InNameOrder(names))
            inputs.push_back({prefix + name, std::nullopt, true});
    }
    return inputs;
}

/// "done/total, rate, time left" on one line of a terminal, redrawn in place.
class Progress
{
public:
    explicit Progress(qsizetype total)
        : total_(total), shown_(total > 100 && isatty(fileno(stderr)))
    {
    }

    void Done(qsizetype done)
    {
        if (!shown_)
            return;
        const auto now = Clock::now();
        if (done < total_ && now - last_ < std::chrono::milliseconds(200))
            return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0 ? double(done) / seconds : 0;
        const double left = rate > 0 ? double(total_ - done) / rate : 0;
        std::fprintf(stderr, "\r%lld/%lld  %.0f/s  %.0f s left\x1b[K", static_cast<long long>(done),
                     static_cast<long long>(total_), rate, left);
        std::fflush(stderr);
    }

    ~Progress()
    {
        if (shown_) {
            std::fputs("\r\x1b[K", stderr);
            std::fflush(stderr);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    qsizetype total_;
    bool shown_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
};

/// Analyses every input on jobs threads and hands each outcome to write in input order.
/// A worker takes input k only while k lies within a window of the next one to write.
template <typename Write>
void RunInOrder(const std::vector<Input>& inputs, const BatchOptions& options, int jobs,
                Write write)
{
    const size_t total = size_t(inputs.size());
    const auto alone = [&] {
        for (size_t k = 0; k < total; ++k)
            write(k, Analyse(inputs[k], options));
    };
    if (jobs <= 1)
        return alone();
    // Qt caches the program's path on first use without a lock; the hierarchy command asks
    // for it, so it is asked here before any worker can.
    QCoreApplication::applicationDirPath();
    const size_t window = size_t(jobs) * 8;
    struct Slot {
        Outcome Result;
        bool Ready = false;
    };
    std::vector<Slot> ring(window);
    std::mutex mutex;
    std::condition_variable readyChanged;
    std::condition_variable windowMoved;
    size_t next = 0;
    size_t written = 0;
    // Who sleeps, so that nobody is woken in vain: a wake-up per input would make the
    // writer's thread the bottleneck.
    bool writerWaiting = false;
    int workersWaiting = 0;

    const auto work = [&] {
        for (;;) {
            size_t k;
            {
                std::unique_lock lock(mutex);
                ++workersWaiting;
                windowMoved.wait(lock, [&] { return next >= total || next < written + window; });
                --workersWaiting;
                if (next >= total)
                    return;
                k = next++;
            }
            Outcome outcome = Analyse(inputs[k], options);
            bool wake = false;
            {
                std::lock_guard lock(mutex);
                ring[k % window] = Slot{std::move(outcome), true};
                wake = writerWaiting && k == written;
            }
            if (wake)
                readyChanged.notify_one();
        }
    };
    // Under a process or thread limit (RLIMIT_NPROC, a container's pids.max) fewer threads
    // may be made: the inputs go to those there are, or are analysed here.
    std::vector<std::thread> workers;
    workers.reserve(size_t(jobs));
    try {
        for (int w = 0; w < jobs; ++w)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    if (workers.empty())
        return alone();
    // The writer may raise (stdout failed); the workers are stopped and joined first.
    const auto stop = [&] {
        {
            std::lock_guard lock(mutex);
            next = total;
        }
        windowMoved.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    };
    try {
        std::vector<Outcome> done;
        for (size_t k = 0; k < total;) {
            bool wake = false;
            {
                // Takes every result that is ready in order, in one go.
                std::unique_lock lock(mutex);
                writerWaiting = true;
                readyChanged.wait(lock, [&] { return ring[k % window].Ready; });
                writerWaiting = false;
                for (size_t m = k; m < total && ring[m % window].Ready; ++m) {
                    done.push_back(std::move(ring[m % window].Result));
                    ring[m % window] = Slot{};
                }
                written = k + done.size();
                wake = workersWaiting > 0;
            }
            if (wake)
                windowMoved.notify_all();
            for (Outcome& outcome : done)
                write(k++, std::move(outcome));
            done.clear();
        }
    } catch (...) {
        stop();
        throw;
    }
    stop();
}

/// --jobs: a whole number of at least 1; nullopt for anything else.
std::optional<int> JobsOption(const QString& text)
{
    bool ok = false;
    const int jobs = text.toInt(&ok);
    if (!ok || jobs < 1 || !text.front().isDigit())
        return std::nullopt;
    return jobs;
}

} // namespace

int RunBatch(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, {QStringLiteral("--hierarchy"), QStringLiteral("--tree")},
                           {QStringLiteral("--format"), QStringLiteral("--jobs"),
                            QStringLiteral("--decimal-separator"), QStringLiteral("--mode")},
                           parsed))
        return UsageError(*problem);
    QString problem;
    const std::optional<QChar> separator = SeparatorOption(parsed, &problem);
    if (!problem.isEmpty())
        return UsageError(problem);
    const QString format =
        parsed.Value(QStringLiteral("--format")).value_or(QStringLiteral("json"));
    if (format != QLatin1String("json") && format != QLatin1String("csv"))
        return UsageError(QStringLiteral("batch --format takes json or csv"));
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    if (const std::optional<QString> value = parsed.Value(QStringLiteral("--jobs"))) {
        const std::optional<int> given = JobsOption(*value);
        if (!given)
            return UsageError(QStringLiteral("--jobs takes a whole number of at least 1"));
        jobs = *given;
    }
    if (parsed.Positional.isEmpty())
        return UsageError(QStringLiteral("batch takes at least one FILE or DIR"));

    BatchOptions options;
    options.Hierarchy = parsed.Has(QStringLiteral("--hierarchy"));
    options.Tree = parsed.Has(QStringLiteral("--tree"));
    if (options.Tree && options.Hierarchy)
        return UsageError(QStringLiteral("batch takes --hierarchy or --tree, not both"));
    if (!options.Tree && parsed.Values.contains(QStringLiteral("--mode")))
        return UsageError(QStringLiteral("--mode is for batch --tree"));
    if (const auto problem = ParseTreeModes(parsed, options.Modes))
        return UsageError(*problem);
    options.Csv = format == QLatin1String("csv");
    options.Separator = separator.value_or(UserDecimalSeparator());
    const std::vector<Input> inputs = Inputs(parsed.Positional, options.Hierarchy || options.Tree);
    jobs = int(std::min<size_t>(size_t(jobs), std::max<size_t>(inputs.size(), 1)));

    if (options.Csv) {
        CsvRow header = CsvHeader(options);
        header.insert(header.begin() + 1, "error");
        Write(stdout, QByteArray::fromStdString(CsvRecord(header)));
    }
    bool failed = false;
    Progress progress(qsizetype(inputs.size()));
    // Written in pieces of some 64 KiB rather than one write per input.
    QByteArray pending;
    RunInOrder(inputs, options, jobs, [&](size_t k, Outcome outcome) {
        failed = failed || outcome.Failed;
        pending.append(outcome.Text.data(), qsizetype(outcome.Text.size()));
        if (pending.size() >= 65536) {
            Write(stdout, pending);
            pending.clear();
        }
        progress.Done(qsizetype(k) + 1);
    });
    Write(stdout, pending);
    return failed ? ExitError : 0;
}

} // namespace kelm::cli
