// SPDX-License-Identifier: MIT
// kelm-bench: Google Benchmark over the reader, the analysis, the reports and the results
// pane. It writes its matrix files into a temporary folder at start-up, and closes with a
// table of medians and the ALGLIB/LAPACK ratio per order.
//
//   kelm-bench [benchmark flags]       run the suite
//   kelm-bench --write-samples=DIR     only write the matrix files (m9.cry, ...) into DIR
//   kelm-bench --write-batch=DIR [N]   only write N (default 10000) order-9 files into DIR
#include "Fixtures.h"
#include "Registry.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

/// The console output, then the medians (or the single runs when there are no repetitions)
/// as a Markdown table and the ALGLIB/LAPACK ratios.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    // Passes the runs on to the console and keeps one time per benchmark name; the tables wait for
    // Finalize, when the runs are all in.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // The adjusted time is per iteration in the run's own unit. Dividing by units per
            // second gives seconds: 250 us becomes 250 / 1e6 = 0.00025, so benchmarks with
            // different units can share one table.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.str();
            // insert reports true only for a new name, so order_ keeps the order of first
            // appearance, which the sorted containers would lose.
            if (seen_.insert(name).second)
                order_.push_back(name);
            if (run.run_type == Run::RT_Aggregate) {
                // A median replaces the time of the single runs and marks the name, so that a
                // later single run cannot overwrite it. Other aggregates, such as the mean, are
                // passed over. Without repetitions the latest single run stands.
                if (run.aggregate_name == "median") {
                    medians_[name] = seconds;
                    fromMedian_.insert(name);
                }
            } else if (!fromMedian_.count(name)) {
                medians_[name] = seconds;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n| Benchmark | Median |\n|---|---:|\n");
        for (const std::string& name : order_)
            if (medians_.count(name))
                std::printf("| %s | %s |\n", name.c_str(), Duration(medians_[name]).c_str());

        std::printf("\n| Order | ComputePriorities ALGLIB | with LAPACK dgeev | ALGLIB/LAPACK "
                    "| Eigen ALGLIB | Eigen LAPACK | ALGLIB/LAPACK |\n"
                    "|---:|---:|---:|---:|---:|---:|---:|\n");
        // An order left out by a benchmark filter still gets its row, with dashes for the missing
        // times.
        for (const int n : kelm::bench::AnalysisOrders) {
            const std::string order = std::to_string(n);
            std::printf(
                "| %d | %s | %s | %s | %s | %s | %s |\n", n,
                Cell("ComputePriorities/ALGLIB/" + order).c_str(),
                Cell("ComputePriorities/LAPACK/" + order).c_str(),
                Ratio("ComputePriorities/ALGLIB/" + order, "ComputePriorities/LAPACK/" + order)
                    .c_str(),
                Cell("Eigen/ALGLIB/" + order).c_str(), Cell("Eigen/LAPACK/" + order).c_str(),
                Ratio("Eigen/ALGLIB/" + order, "Eigen/LAPACK/" + order).c_str());
        }
        std::fflush(stdout);
    }

private:
    // 0.0025 s prints as 2.50 ms. Microseconds are the smallest unit, so 40 ns prints as 0.04 us.
    static std::string Duration(double seconds)
    {
        char text[32];
        if (seconds >= 1)
            std::snprintf(text, sizeof text, "%.2f s", seconds);
        else if (seconds >= 1e-3)
            std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
        else
            std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
        return text;
    }

    std::string Cell(const std::string& name) const
    {
        const auto found = medians_.find(name);
        return found == medians_.end() ? "-" : Duration(found->second);
    }

    // How many times longer a takes than b: 3 ms against 1.5 ms gives 2.0. A dash stands where a
    // time is missing or the divisor is not positive.
    std::string Ratio(const std::string& a, const std::string& b) const
    {
        const auto x = medians_.find(a);
        const auto y = medians_.find(b);
        if (x == medians_.end() || y == medians_.end() || y->second <= 0)
            return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", x->second / y->second);
        return text;
    }

    // Seconds per iteration by benchmark name, a plain run's time until a median arrives.
    std::map<std::string, double> medians_;
    std::set<std::string> fromMedian_;
    std::set<std::string> seen_;
    std::vector<std::string> order_;
};

} // namespace

int main(int argc, char* argv[])
{
    // These two options are handled before Google Benchmark sees the arguments, since it would
    // report them as unrecognized. Either one writes its files and ends the program without a
    // QApplication.
    for (int i = 1; i < argc; ++i) {
        constexpr const char* option = "--write-samples=";
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0) {
            kelm::bench::WriteSamples(QString::fromLocal8Bit(argv[i] + std::strlen(option)));
            return 0;
        }
        constexpr const char* batch = "--write-batch=";
        if (std::strncmp(argv[i], batch, std::strlen(batch)) == 0) {
            // An N that is not a number becomes 0 through atoi, and then no matrix is written.
            const int count = i + 1 < argc ? std::atoi(argv[i + 1]) : 10000;
            kelm::bench::WriteBatchSamples(QString::fromLocal8Bit(argv[i] + std::strlen(batch)),
                                           count);
            return 0;
        }
    }

    // The window of the pane benchmarks needs a platform but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kelm::bench::UseOneBlasThread();

    // Initialize takes the flags it knows out of argv; anything left over ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Must live until the benchmarks have run, as they read their files from it; its destructor
    // removes the folder.
    QTemporaryDir samples;
    if (!samples.isValid())
        return 1;
    // The folder is set and filled before registration, because registering already builds paths
    // from it and reads matrix files.
    kelm::bench::SetSampleDir(samples.path());
    kelm::bench::WriteSamples(samples.path());
    kelm::bench::RegisterAll();

    SummaryReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                    : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Done while the QApplication still exists, since widgets must not outlive it.
    kelm::bench::ReleaseWindow();
    benchmark::Shutdown();
    return 0;
}
