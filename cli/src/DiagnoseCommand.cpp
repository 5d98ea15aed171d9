// SPDX-License-Identifier: MIT
// kelm-cli diagnose: which judgements make a matrix inconsistent and what would mend them.
#include "InsightCommands.h"
#include "MissingOption.h"
#include "Subcommands.h"

#include "kelm/insight/Applicability.h"
#include "kelm/insight/DiagnosisWriters.h"
#include "kelm/insight/IncompleteDocument.h"
#include "kelm/reports/Commands.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace kelm::cli
{

namespace
{

/// How far a long diagnosis has got, on a line of stderr that is rewritten in place: only
/// on a terminal, from the first second on, and cleared when the run ends.
class ProgressLine
{
public:
    // Off a terminal no thread starts, and the destructor then has nothing to join. The control is
    // held by reference and must outlive this object.
    explicit ProgressLine(const TDiagnosisControl& control) : control_(control)
    {
        if (!::isatty(::fileno(stderr)))
            return;
        try {
            // Started in the body, not in the initialiser list: mutex_, wake_ and finished_ are
            // declared after thread_ and would not be constructed yet when Run uses them.
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the run goes on without the line.
        }
    }
    ~ProgressLine()
    {
        {
            // Setting the flag under the mutex keeps the wake-up from falling between Run's test
            // of finished_ and its sleep. The block ends before the join, since Run needs the
            // mutex to wake and leave.
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

private:
    void Run()
    {
        using namespace std::chrono_literals;
        std::unique_lock<std::mutex> lock(mutex_);
        // wait_for returns the value of the predicate: true means that the run ended within the
        // first second, when no line has been drawn and none needs clearing.
        if (wake_.wait_for(lock, 1s, [this] { return finished_; }))
            return;
        do {
            const long long total = control_.Total();
            const long long done = control_.Done();
            // The carriage return puts each text over the last one. 30 of 120 gives 25 %; a total
            // of 0 shows 0 % instead of dividing by zero.
            const QByteArray line = QStringLiteral("\rДиагностика: %1 из %2 (%3 %)")
                                        .arg(done)
                                        .arg(total)
                                        .arg(total > 0 ? done * 100 / total : 0)
                                        .toUtf8();
            // Written directly because Write would turn the carriage return into a visible ^M on a
            // terminal, and likewise the escape sequence that clears the line below.
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
            std::fflush(stderr);
        } while (!wake_.wait_for(lock, 200ms, [this] { return finished_; }));
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }

    const TDiagnosisControl& control_;
    std::thread thread_;
    // Guards finished_. Run holds it except while it waits, so the destructor may pause for one
    // redraw.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
};

} // namespace

// Options are checked first, then one of three paths fills the output: a hierarchy, a matrix with
// missing judgements, or a complete matrix. The returns inside the lambda end only that path;
// writing and the exit status follow for all of them.
int RunDiagnose(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, InsightFlags() << QStringLiteral("--all-values"),
                           InsightValued() << QStringLiteral("--top"), parsed))
        return UsageError(*problem);
    InsightTarget target;
    if (const auto problem = ParseInsightTarget("diagnose", parsed, target))
        return UsageError(*problem);

    TDiagnosisPrint print;
    print.Style = target.Style;
    print.AllValues = parsed.Has(QStringLiteral("--all-values"));
    if (const std::optional<QString> top = parsed.Value(QStringLiteral("--top"))) {
        bool ok = false;
        const int k = top->toInt(&ok);
        // 0 is accepted; a negative number, a fraction such as 2.5 or an empty value is a usage
        // error.
        if (!ok || k < 0)
            return UsageError(QStringLiteral("--top takes a whole number of rows"));
        print.Top = k;
    }
    // The computation gets the same two limits as the writers, so both work on the same selection
    // of rows and values.
    TDiagnosisOptions options;
    options.AllValues = print.AllValues;
    options.Top = print.Top;
    TDiagnosisControl control;
    options.Control = &control;

    // Everything is computed before anything is printed: an error leaves stdout empty.
    QByteArray out;
    const std::optional<CompletingError> error = RunCompletingCommand([&] {
        if (target.Hierarchy) {
            const THierarchy hierarchy = LoadPositiveHierarchy(target.Path, target.Style);
            std::vector<THierarchyMatrixDiagnosis> diagnoses;
            {
                // The inner block ends the progress line, joining its thread and clearing the
                // terminal, before the report is built. The diagnoses are declared outside it to
                // survive.
                const ProgressLine progress(control);
                diagnoses = DiagnoseHierarchy(hierarchy, options);
            }
            if (target.Json)
                out = JsonOutput(HierarchyDiagnosisJson(hierarchy, diagnoses, print));
            else
                out = LinesOutput(HierarchyDiagnosisText(hierarchy, diagnoses, print));
            return;
        }
        // Tried before the plain load: an empty result means that the matrix goes the ordinary way
        // below.
        if (const auto incomplete =
                LoadIncompleteMatrix(target.Path, target.Style.Separator, target.Missing)) {
            // Only the known judgements are diagnosed; each missing one is given with
            // its completed value.
            const TMatrixDocument& document = incomplete->Document;
            const TDiagnosis diagnosis =
                WithoutMissing(DiagnoseMatrix(document.Analysis, options), *incomplete);
            if (target.Json)
                out = JsonOutput(
                    WithMissingJson(DiagnosisJson(document, diagnosis, print), *incomplete));
            else
                out = LinesOutput(DiagnosisText(document, diagnosis, print) +
                                  MissingText(*incomplete, target.Style.Separator));
            return;
        }
        const TMatrixDocument document = LoadPositiveMatrix(target.Path, target.Style);
        TDiagnosis diagnosis;
        {
            const ProgressLine progress(control);
            diagnosis = DiagnoseMatrix(document.Analysis, options);
        }
        if (target.Json)
            out = JsonOutput(DiagnosisJson(document, diagnosis, print));
        else
            out = LinesOutput(DiagnosisText(document, diagnosis, print));
    });
    // After an error this is empty, as each path assigns it in its last step.
    Write(stdout, out);
    return error ? error->Print(target.Json) : 0;
}

} // namespace kelm::cli
