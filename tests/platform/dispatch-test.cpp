/*
 * Runs work on the main queue, on the global pools and in groups, and checks its order, thread,
 * delay and priority. Main-queue work waits until the test's own thread pumps it or, after
 * mainUseEventLoop, runs the Qt event loop, so tests can post first and look later. Pool work runs
 * on other threads at once, and its results come back through a WaitableValue. Delays are checked
 * from below only; the limits of 10 s are there to end a run that hangs.
 */
#include "tolvane/platform/dispatch.h"

#include "tests/support/waitable-value.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The defaults lie outside the real ranges, -20 to 19 for nice and 0 to 3 for the I/O class, so a
// value that was not read stands out.
struct Priority {
    int nice = -100;
    int ioClass = -1;
};

Priority currentPriority()
{
    // Linux keeps the nice value per thread, and PRIO_PROCESS accepts a thread id, so this reads
    // the calling thread and not the whole process.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    Priority p;
    errno = 0;
    p.nice = ::getpriority(PRIO_PROCESS, tid);
    const long io = ::syscall(SYS_ioprio_get, 1, tid);
    // The class sits above the low 13 bits: idle, class 3, comes back as 24576 or more, and the
    // shift gives 3.
    p.ioClass = io < 0 ? -1 : static_cast<int>(io >> 13);
    return p;
}

} // namespace

TEST(Dispatch, MainQueueRunsInOrderOnTheMainThreadAndDelaysWork)
{
    std::vector<std::string> order;
    bool onMain = true;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration delayedAt{};
    // The later task is posted first, so the order below shows that due time decides and not the
    // order of posting.
    Dispatch::mainAsyncAfter(800ms, [&] {
        order.push_back("late");
        delayedAt = std::chrono::steady_clock::now() - start;
    });
    Dispatch::mainAsyncAfter(400ms, [&] { order.push_back("soon"); });
    std::thread worker([&] {
        for (const char* name : {"a", "b", "c"})
            Dispatch::mainAsync([&order, &onMain, name] {
                onMain = onMain && Dispatch::isMainThread();
                order.push_back(name);
            });
    });
    // Joined before the next post, so a, b and c are in the queue ahead of it. The tasks
    // themselves run on this thread, so `order` needs no lock.
    worker.join();
    Dispatch::mainAsync([&] { Dispatch::mainAsync([&] { order.push_back("nested"); }); });

    // Five are a, b, c, the outer task and the nested one it posts during the pump. The two
    // delayed tasks are not due yet.
    EXPECT_EQ(Dispatch::mainPump(), 5);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "nested"}));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(Dispatch::mainPumpUntil([&] { return order.size() == 6; }, 10s));
    EXPECT_EQ(order[4], "soon");
    EXPECT_EQ(order[5], "late");
    EXPECT_GE(delayedAt, 800ms);
    EXPECT_FALSE(Dispatch::mainPumpUntil([] { return false; }, 20ms));
}

TEST(Dispatch, CancelledWorkItemsDoNotRun)
{
    int runs = 0;
    const DispatchWorkItemPtr kept = DispatchWorkItem::make([&] { ++runs; });
    const DispatchWorkItemPtr cancelled = DispatchWorkItem::make([&] { runs += 100; });
    Dispatch::mainAsyncAfter(10ms, kept);
    Dispatch::mainAsyncAfter(10ms, cancelled);
    cancelled->cancel();
    EXPECT_TRUE(cancelled->isCancelled());
    // The condition is never met, so this pumps for the whole 100 ms, well past the 10 ms at which
    // both items are due.
    EXPECT_FALSE(Dispatch::mainPumpUntil([] { return false; }, 100ms));
    // It would be 101 if the cancelled item had run too, and 0 if neither had.
    EXPECT_EQ(runs, 1);
}

TEST(Dispatch, GlobalQueuesGrowSoBlockedWorkDoesNotHoldUpOtherWork)
{
    // Tasks that only finish once all of them have started need a thread each: more than
    // the pool starts at once, so it has to notice that its threads are blocked.
    static const int kTasks = static_cast<int>(std::thread::hardware_concurrency()) + 4;
    // The tasks share ownership because some may still be returning from waitFor when the test
    // ends.
    auto started = std::make_shared<WaitableValue<int>>();
    auto offMain = std::make_shared<WaitableValue<int>>();
    for (int i = 0; i < kTasks; ++i)
        Dispatch::globalAsync(QoS::standard, [started, offMain] {
            // Counted before `started`, so once that reaches kTasks every task's count is already
            // in here.
            offMain->update([](int& n) { n += Dispatch::isMainThread() ? 0 : 1; });
            started->update([](int& n) { ++n; });
            started->waitFor([](const int& n) { return n >= kTasks; });
        });
    EXPECT_TRUE(started->waitFor([](const int& n) { return n == kTasks; }));
    EXPECT_EQ(offMain->get(), kTasks);
}

TEST(Dispatch, GroupWaitEndsAtItsTimeoutOrWhenAllWorkIsDone)
{
    DispatchGroup group;
    WaitableValue<bool> release;
    // This task blocks until `release` is set, so the group cannot be done when the first wait
    // times out.
    group.async(QoS::standard, [&] { release.waitFor([](const bool& r) { return r; }); });
    group.async(QoS::standard, [] {});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(group.wait(200ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    release.set(true);
    EXPECT_TRUE(group.wait(10s));
    // An empty group has nothing to wait for, so even a zero timeout succeeds.
    EXPECT_TRUE(DispatchGroup().wait(0ms));
}

TEST(Dispatch, DelayedGlobalWorkWaitsForItsTime)
{
    WaitableValue<std::chrono::steady_clock::duration> ranAfter;
    const auto start = std::chrono::steady_clock::now();
    Dispatch::globalAsyncAfter(QoS::utility, 100ms,
                               [&] { ranAfter.set(std::chrono::steady_clock::now() - start); });
    // Zero, the initial value, means not run yet; a real run stores at least 100 ms.
    EXPECT_TRUE(ranAfter.waitFor([](const auto& d) { return d != std::chrono::steady_clock::duration{}; }));
    EXPECT_GE(ranAfter.get(), 100ms);
}

TEST(Dispatch, PoolsRunAtTheirPriorities)
{
    // The standard pool is compared with this thread, as the tests themselves may have been
    // started at another nice value.
    const Priority base = currentPriority();
    WaitableValue<std::vector<Priority>> seen;
    // The standard task is submitted from a background thread: it must not inherit that
    // thread's lowered priority.
    Dispatch::globalAsync(QoS::background, [&] {
        // Recorded before the inner task is posted, so index 0 is the background pool and index 1
        // the standard one.
        seen.update([](std::vector<Priority>& v) { v.push_back(currentPriority()); });
        Dispatch::globalAsync(QoS::standard, [&] {
            seen.update([](std::vector<Priority>& v) { v.push_back(currentPriority()); });
        });
    });
    ASSERT_TRUE(seen.waitFor([](const std::vector<Priority>& v) { return v.size() == 2; }));
    const std::vector<Priority> got = seen.get();
    EXPECT_EQ(got[0].nice, 19);
    EXPECT_EQ(got[0].ioClass, 3); // idle
    EXPECT_EQ(got[1].nice, base.nice);
    EXPECT_NE(got[1].ioClass, 3);
}

TEST(Dispatch, EventLoopRunsMainQueueWork)
{
    // QCoreApplication keeps a reference to argc and uses argv, so both must outlive it.
    int argc = 1;
    char name[] = "dispatch-test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    std::vector<std::string> order;
    // Posted before the switch, so the event loop has to take over work that is already waiting.
    // Due at 60 ms, it comes between the other two.
    Dispatch::mainAsyncAfter(60ms, [&] { order.push_back("queued before"); });
    ASSERT_TRUE(Dispatch::mainUseEventLoop());
    bool onMain = false;
    std::thread worker([&] {
        Dispatch::mainAsync([&] {
            onMain = Dispatch::isMainThread();
            order.push_back("posted");
        });
        Dispatch::mainAsyncAfter(120ms, [&] {
            order.push_back("delayed");
            QCoreApplication::quit();
        });
    });
    worker.join();
    // Ends a stuck loop after 10 s with code 1, so the check on exec() fails and the test does not
    // hang.
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "queued before", "delayed"}));
}
