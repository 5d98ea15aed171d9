// SPDX-License-Identifier: MIT
// ParallelFor's helper threads run the steps of niceness set below the thread that starts
// them, and the calling thread keeps its own.
#include "kelm/insight/Parallel.h"

#include <QTest>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

int OwnNiceness()
{
    return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

} // namespace

class TestParallel : public QObject
{
    Q_OBJECT

private slots:
    void helperNiceness_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("below the caller, for a window's event loop") << 5;
        QTest::newRow("the caller's own, for a program without one") << 0;
    }
    void helperNiceness()
    {
        QFETCH(int, steps);
        kelm::SetHelperNiceness(steps);
        const int caller = OwnNiceness();
        std::mutex mutex;
        std::vector<int> helpers;
        int callerDuring = -100;
        // Each k waits a little, so that every thread takes some.
        kelm::ParallelFor(64, 4, [&](std::size_t, std::size_t worker) {
            const int niceness = OwnNiceness();
            QThread::usleep(500);
            const std::lock_guard lock(mutex);
            if (worker == 0)
                callerDuring = niceness;
            else
                helpers.push_back(niceness);
        });
        QVERIFY(!helpers.empty());
        for (const int niceness : helpers)
            QCOMPARE(niceness, std::min(caller + steps, 19));
        QCOMPARE(callerDuring, caller);
        QCOMPARE(OwnNiceness(), caller);
    }
};

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
