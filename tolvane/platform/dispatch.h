#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

/// Work queues of the program: one main queue, whose work runs on the main thread one
/// task at a time in submission order, and global queues that run work concurrently on
/// pools of worker threads, one pool per quality of service.
///
/// The main queue hands its work to an executor. The default executor keeps a queue that
/// the command line and the tests drain with `Dispatch::mainPump…`; the application routes
/// the main queue into its event loop at start-up with `Dispatch::mainUseEventLoop`.

/// How urgent work on a global queue is. Worker threads of the background pool run at the
/// lowest CPU priority and in the idle I/O class, so long walks never slow the machine;
/// utility threads run at a low CPU priority and the lowest best-effort I/O level; the
/// others run at the process's own priority.
enum class QoS { background, utility, standard, userInitiated };

/// One cancellable unit of work. `perform` runs the task unless `cancel` came first. A
/// task that has started runs to its end. Any thread.
class DispatchWorkItem final {
public:
    explicit DispatchWorkItem(std::function<void()> task) : m_task(std::move(task)) {}
    DispatchWorkItem(const DispatchWorkItem&) = delete;
    DispatchWorkItem& operator=(const DispatchWorkItem&) = delete;

    /// A new shared work item for `task`.
    static std::shared_ptr<DispatchWorkItem> make(std::function<void()> task)
    {
        return std::make_shared<DispatchWorkItem>(std::move(task));
    }

    /// Runs the task unless the item is cancelled.
    void perform()
    {
        if (!m_cancelled.load(std::memory_order_acquire))
            m_task();
    }
    /// Keeps the task from starting; a running task is not stopped.
    void cancel() { m_cancelled.store(true, std::memory_order_release); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }

private:
    std::function<void()> m_task;
    std::atomic<bool> m_cancelled{false};
};

using DispatchWorkItemPtr = std::shared_ptr<DispatchWorkItem>;

/// A count of work in flight that a thread can wait for with a deadline. Copies share one
/// count, so a task can hold the group after the waiter has gone. Any thread.
class DispatchGroup final {
public:
    DispatchGroup();

    /// One more piece of work in flight.
    void enter();
    /// One piece of work done; the last one wakes the waiters.
    void leave();
    /// Submits `task` to the global queue of `qos` as a member of the group.
    void async(QoS qos, std::function<void()> task);
    /// Blocks until no work is in flight or `timeout` has passed; true when none is left.
    bool wait(std::chrono::steady_clock::duration timeout) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

/// Where main-queue work goes. `post` and `postAfter` are called from any thread; the
/// executor runs each task later on the main thread, in submission order for equal due times.
class MainExecutor {
public:
    virtual ~MainExecutor() = default;
    virtual void post(std::function<void()> task) = 0;
    virtual void postAfter(std::chrono::steady_clock::duration delay, std::function<void()> task) = 0;
};

namespace Dispatch {

/// Runs `task` later on the main thread. Never waits. Any thread.
void mainAsync(std::function<void()> task);

/// Runs `task` on the main thread once `delay` has passed. Any thread.
void mainAsyncAfter(std::chrono::steady_clock::duration delay, std::function<void()> task);

/// Performs `item` on the main thread once `delay` has passed, unless it is cancelled first.
void mainAsyncAfter(std::chrono::steady_clock::duration delay, const DispatchWorkItemPtr& item);

/// Runs `task` on a worker thread of the pool of `qos`. Never waits. Any thread.
void globalAsync(QoS qos, std::function<void()> task);

/// Runs `task` on a worker of `qos` once `delay` has passed. Any thread.
void globalAsyncAfter(QoS qos, std::chrono::steady_clock::duration delay, std::function<void()> task);

/// Lets go of `value` on a worker of the background pool: freeing a large folder's nodes
/// and rows on the main thread would stall it. Nothing on the worker looks at `value`;
/// what something else still holds stays as it is. Any thread.
template <typename T> void releaseLater(T value)
{
    globalAsync(QoS::background, [held = std::move(value)]() mutable { T dropped = std::move(held); });
}

/// True on the process's main thread.
bool isMainThread();

/// Replaces the executor of the main queue. Work waiting in the previous executor's
/// queue moves to the new one (delayed work keeps its due time). Main thread.
void mainSetExecutor(std::shared_ptr<MainExecutor> executor);

/// Routes the main queue into the Qt event loop of the running QCoreApplication (or
/// QApplication): work is posted as queued calls to an object of the main thread and
/// delayed work starts precise single-shot timers there. False when no application object
/// exists yet. Main thread, at start-up.
bool mainUseEventLoop();

/// With the default executor: runs every main-queue task that is due now, including
/// those that the tasks themselves submit with no delay. Returns the number run. Main thread.
int mainPump();

/// With the default executor: runs main-queue tasks as they become due until `done`
/// answers true (checked after each task and at the start) or `timeout` has passed,
/// sleeping on a condition in between. Returns the last answer of `done`. Main thread.
bool mainPumpUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration timeout);

} // namespace Dispatch
