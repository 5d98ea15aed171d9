// SPDX-License-Identifier: MIT
// batch's runner: results in input order, and the memory it holds for the writer bounded
// by bytes as well as by counts, so that large results behind a slow one do not pile up.
#include "BatchRunner.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using kelm::cli::Input;
using kelm::cli::Outcome;
using kelm::cli::TBatchRunner;

class TestBatchRunner : public QObject
{
    Q_OBJECT

private slots:
    /// The first input is slow and every other one a result of a megabyte: while the writer
    /// waits for the first, the workers may run ahead by the budget's bytes only (6 MB,
    /// and the take of each worker past it), not by the window's 2,048 results.
    void largeResultsBehindASlowOneAreHeldWithinTheBudget_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("arguments") << false;
        QTest::newRow("a folder's entries, analysed while listed") << true;
    }
    void largeResultsBehindASlowOneAreHeldWithinTheBudget()
    {
        QFETCH(bool, listed);
        constexpr int Jobs = 8;
        constexpr int Inputs = 120;
        constexpr size_t Megabyte = size_t(1) << 20;
        std::atomic<int> produced = 0;
        std::atomic<int> written = 0;
        std::atomic<int> most = 0;
        TBatchRunner runner(Jobs, [&](const Input& input, Outcome& outcome) {
            if (input.Path.endsWith(QLatin1String("/0")))
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            outcome.Text.assign(Megabyte, 'x');
            outcome.Text.replace(0, size_t(input.Path.size()), input.Path.toStdString());
            const int held = ++produced - written;
            int seen = most;
            while (held > seen && !most.compare_exchange_weak(seen, held)) {
            }
        });
        std::vector<QStringView> names;
        std::vector<QString> keep;
        for (int k = 0; k < Inputs; ++k)
            keep.push_back(QString::number(k));
        if (listed) {
            runner.BeginPool(QStringLiteral("dir/"));
            std::vector<size_t> order(Inputs);
            for (int k = 0; k < Inputs; ++k) {
                // Listed last, named first: the writer waits for it.
                names.push_back(runner.Keep(keep[size_t(Inputs - 1 - k)]));
                order[size_t(k)] = size_t(Inputs - 1 - k);
                runner.AddToPool(names);
            }
            runner.EndPool(order);
        } else {
            for (int k = 0; k < Inputs; ++k)
                runner.Append({QStringLiteral("dir/") + keep[size_t(k)], std::nullopt, false});
        }
        QCOMPARE(runner.Finish(), size_t(Inputs));
        int next = 0;
        bool ordered = true;
        runner.Write([&](size_t k, const Outcome& outcome) {
            const std::string path = "dir/" + std::to_string(next++);
            ordered =
                ordered && k == size_t(next - 1) && outcome.Text.compare(0, path.size(), path) == 0;
            ++written;
        });
        QVERIFY(ordered);
        QCOMPARE(next, Inputs);
        // 6 in the budget, one more take of each worker past it, the one written meanwhile.
        QVERIFY2(most <= 6 + Jobs + 1, qPrintable(QString::number(most)));
    }

    /// A listing that failed half-way leaves some entries out of the order, analysed early,
    /// being analysed or not yet taken: none of them is written, and the inputs after the
    /// folder still are, in order.
    void entriesLeftOutOfTheOrderAreNeverWritten()
    {
        TBatchRunner runner(4, [](const Input& input, Outcome& outcome) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            outcome.Text = input.Path.toStdString();
        });
        std::vector<QString> keep;
        for (int k = 0; k < 8; ++k)
            keep.push_back(QString::number(k));
        runner.BeginPool(QStringLiteral("dir/"));
        std::vector<QStringView> names;
        for (const QString& name : keep) {
            names.push_back(runner.Keep(name));
            runner.AddToPool(names);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        runner.EndPool({5, 3, 1});
        runner.Append({QStringLiteral("next"), std::nullopt, false});
        QCOMPARE(runner.Finish(), size_t(4));
        std::vector<std::string> written;
        runner.Write([&](size_t, const Outcome& outcome) { written.push_back(outcome.Text); });
        QCOMPARE(written, (std::vector<std::string>{"dir/5", "dir/3", "dir/1", "next"}));
    }
};

QTEST_GUILESS_MAIN(TestBatchRunner)
#include "tst_batchrunner.moc"
