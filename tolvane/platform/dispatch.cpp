#include "tolvane/platform/dispatch.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using Clock = std::chrono::steady_clock;
using Task = std::function<void()>;

namespace {

// Shared libraries are initialised on the thread that loads them, which for the
// program's own libraries is the process's main thread.
const std::thread::id s_mainThread = std::this_thread::get_id();

// ---------------------------------------------------------------------------------------
// The default main-queue executor: a queue that the main thread drains itself.

class PumpedExecutor final : public MainExecutor {
public:
    void post(Task task) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_ready.push_back(std::move(task));
        }
        m_wake.notify_all();
    }

    void postAfter(Clock::duration delay, Task task) override
    {
        postAt(Clock::now() + delay, std::move(task));
    }

    void postAt(Clock::time_point due, Task task)
    {
        {
            std::lock_guard lock(m_mutex);
            // A multimap keeps tasks with equal due times in insertion order.
            m_delayed.emplace(due, std::move(task));
        }
        m_wake.notify_all();
    }

    /// The next task that is due, or an empty function.
    Task takeDue()
    {
        std::lock_guard lock(m_mutex);
        return takeDueLocked(Clock::now());
    }

    /// Waits until a task is due or `deadline` passes; returns the task or nothing.
    Task waitForDue(Clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            const Clock::time_point now = Clock::now();
            if (Task task = takeDueLocked(now))
                return task;
            if (now >= deadline)
                return {};
            Clock::time_point until = deadline;
            if (!m_delayed.empty())
                until = std::min(until, m_delayed.begin()->first);
            m_wake.wait_until(lock, until);
        }
    }

    /// Everything still queued, with its due time, oldest first.
    std::vector<std::pair<Clock::time_point, Task>> takeAll()
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::pair<Clock::time_point, Task>> out;
        const Clock::time_point now = Clock::now();
        for (Task& task : m_ready)
            out.emplace_back(now, std::move(task));
        for (auto& [due, task] : m_delayed)
            out.emplace_back(due, std::move(task));
        m_ready.clear();
        m_delayed.clear();
        return out;
    }

private:
    Task takeDueLocked(Clock::time_point now)
    {
        // Delayed tasks that have come due join the ready queue behind what is there.
        while (!m_delayed.empty() && m_delayed.begin()->first <= now) {
            m_ready.push_back(std::move(m_delayed.begin()->second));
            m_delayed.erase(m_delayed.begin());
        }
        if (m_ready.empty())
            return {};
        Task task = std::move(m_ready.front());
        m_ready.pop_front();
        return task;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_ready;
    std::multimap<Clock::time_point, Task> m_delayed;
};

struct MainQueue {
    std::mutex mutex;
    std::shared_ptr<PumpedExecutor> pumped = std::make_shared<PumpedExecutor>();
    std::shared_ptr<MainExecutor> executor = pumped;
};

// Never destroyed: worker threads may still submit while the process exits.
MainQueue& mainQueue()
{
    static MainQueue* s_queue = new MainQueue;
    return *s_queue;
}

std::shared_ptr<MainExecutor> mainExecutor()
{
    std::lock_guard lock(mainQueue().mutex);
    return mainQueue().executor;
}

// ---------------------------------------------------------------------------------------
// Global queues: one pool of worker threads per quality of service. A pool starts a thread
// when work arrives and no thread is idle, up to one per processor. Beyond that it grows
// only when work waits and no thread has started work for a while: the threads it has are
// blocked (a hanging mount, a held walk), not busy, and more of them do not crowd the
// processors. Idle threads end after a while.

constexpr int kMaxThreadsPerPool = 64;
constexpr auto kIdleThreadLifetime = std::chrono::seconds(15);
constexpr auto kStallBeforeGrowing = std::chrono::milliseconds(50);

int eagerThreadsPerPool()
{
    static const int s_count = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    return s_count;
}

void applyPriority(QoS qos)
{
    // On Linux both the nice value and the I/O priority belong to the thread.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    constexpr int kWhoProcess = 1, kClassShift = 13, kClassBestEffort = 2, kClassIdle = 3;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, tid);
    if (qos == QoS::background) {
        ::setpriority(PRIO_PROCESS, tid, 19);
        ::syscall(SYS_ioprio_set, kWhoProcess, tid, kClassIdle << kClassShift);
        ::pthread_setname_np(::pthread_self(), "tolvane-bg");
    } else if (qos == QoS::utility) {
        ::setpriority(PRIO_PROCESS, tid, std::max(nice, 10));
        ::syscall(SYS_ioprio_set, kWhoProcess, tid, (kClassBestEffort << kClassShift) | 7);
        ::pthread_setname_np(::pthread_self(), "tolvane-util");
    } else {
        ::pthread_setname_np(::pthread_self(), qos == QoS::standard ? "tolvane-work" : "tolvane-user");
    }
}

class WorkerPool;
void requestThread(WorkerPool* pool);
void watchForStall(WorkerPool* pool);

class WorkerPool final {
public:
    explicit WorkerPool(QoS qos) : m_qos(qos) {}

    void submit(Task task)
    {
        bool spawn = false, watch = false;
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
            // Idle threads that were woken but have not run yet still take one task each.
            if (static_cast<int>(m_tasks.size()) > m_idle) {
                spawn = m_threads < eagerThreadsPerPool();
                watch = !spawn && m_threads < kMaxThreadsPerPool;
                m_threads += spawn ? 1 : 0;
            }
        }
        m_wake.notify_one();
        if (spawn)
            requestThread(this);
        else if (watch)
            watchForStall(this);
    }

    enum class Stall { none, grow, waiting };

    /// Whether work waits with no thread free: `grow` when no thread has started work for
    /// a while (the caller starts one more thread, already counted), else `waiting`.
    Stall checkStall(Clock::time_point now)
    {
        std::lock_guard lock(m_mutex);
        if (static_cast<int>(m_tasks.size()) <= m_idle || m_threads >= kMaxThreadsPerPool)
            return Stall::none;
        if (now - m_lastStart < kStallBeforeGrowing)
            return Stall::waiting;
        ++m_threads;
        m_lastStart = now; // the next thread only after another interval without progress
        return Stall::grow;
    }

    void run()
    {
        applyPriority(m_qos);
        std::unique_lock lock(m_mutex);
        while (true) {
            if (m_tasks.empty()) {
                ++m_idle;
                const bool woken =
                    m_wake.wait_for(lock, kIdleThreadLifetime, [this] { return !m_tasks.empty(); });
                --m_idle;
                if (!woken) {
                    --m_threads;
                    return;
                }
            }
            Task task = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_lastStart = Clock::now();
            lock.unlock();
            task();
            task = nullptr; // captured state goes before the next wait
            lock.lock();
        }
    }

private:
    const QoS m_qos;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    int m_threads = 0;
    int m_idle = 0;
    Clock::time_point m_lastStart = Clock::now();
};

WorkerPool& pool(QoS qos)
{
    static WorkerPool* s_pools[] = {new WorkerPool(QoS::background), new WorkerPool(QoS::utility),
                                    new WorkerPool(QoS::standard), new WorkerPool(QoS::userInitiated)};
    return *s_pools[static_cast<int>(qos)];
}

/// One thread of the process's own priority that starts the worker threads (a thread
/// inherits its creator's nice value, and an unprivileged thread cannot lower it again),
/// grows pools whose threads are all blocked, and submits delayed global work when it
/// comes due.
class Manager final {
public:
    Manager()
    {
        std::thread([this] { loop(); }).detach();
    }

    void spawn(WorkerPool* target)
    {
        {
            std::lock_guard lock(m_mutex);
            m_spawns.push_back(target);
        }
        m_wake.notify_one();
    }

    void watch(WorkerPool* target)
    {
        {
            std::lock_guard lock(m_mutex);
            if (std::find(m_watched.begin(), m_watched.end(), target) != m_watched.end())
                return;
            m_watched.push_back(target);
        }
        m_wake.notify_one();
    }

    void after(Clock::time_point due, QoS qos, Task task)
    {
        {
            std::lock_guard lock(m_mutex);
            m_timers.emplace(due, std::make_pair(qos, std::move(task)));
        }
        m_wake.notify_one();
    }

private:
    void loop()
    {
        ::pthread_setname_np(::pthread_self(), "tolvane-queues");
        std::unique_lock lock(m_mutex);
        Clock::time_point nextCheck = Clock::time_point::max();
        while (true) {
            while (!m_spawns.empty()) {
                WorkerPool* target = m_spawns.front();
                m_spawns.pop_front();
                lock.unlock();
                start(target);
                lock.lock();
            }
            Clock::time_point now = Clock::now();
            while (!m_timers.empty() && m_timers.begin()->first <= now) {
                auto [qos, task] = std::move(m_timers.begin()->second);
                m_timers.erase(m_timers.begin());
                lock.unlock();
                pool(qos).submit(std::move(task));
                lock.lock();
            }
            if (!m_watched.empty() && nextCheck == Clock::time_point::max())
                nextCheck = now + kStallBeforeGrowing;
            if (now >= nextCheck) {
                std::vector<WorkerPool*> watched = std::move(m_watched);
                m_watched.clear();
                lock.unlock();
                std::vector<WorkerPool*> still;
                for (WorkerPool* target : watched) {
                    const WorkerPool::Stall stall = target->checkStall(now);
                    if (stall == WorkerPool::Stall::grow)
                        start(target);
                    if (stall != WorkerPool::Stall::none)
                        still.push_back(target);
                }
                lock.lock();
                for (WorkerPool* target : still)
                    if (std::find(m_watched.begin(), m_watched.end(), target) == m_watched.end())
                        m_watched.push_back(target);
                nextCheck = m_watched.empty() ? Clock::time_point::max() : now + kStallBeforeGrowing / 2;
                continue;
            }
            if (!m_spawns.empty())
                continue;
            Clock::time_point until = nextCheck;
            if (!m_timers.empty())
                until = std::min(until, m_timers.begin()->first);
            if (until == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, until);
        }
    }

    static void start(WorkerPool* target)
    {
        std::thread([target] { target->run(); }).detach();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<WorkerPool*> m_spawns;
    std::vector<WorkerPool*> m_watched;
    std::multimap<Clock::time_point, std::pair<QoS, Task>> m_timers;
};

Manager& manager()
{
    static Manager* s_manager = new Manager;
    return *s_manager;
}

void requestThread(WorkerPool* target)
{
    manager().spawn(target);
}

void watchForStall(WorkerPool* target)
{
    manager().watch(target);
}

} // namespace

// ---------------------------------------------------------------------------------------

struct DispatchGroup::State {
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;
};

DispatchGroup::DispatchGroup() : m_state(std::make_shared<State>()) {}

void DispatchGroup::enter()
{
    std::lock_guard lock(m_state->mutex);
    ++m_state->count;
}

void DispatchGroup::leave()
{
    std::lock_guard lock(m_state->mutex);
    if (--m_state->count <= 0) {
        m_state->count = 0;
        m_state->done.notify_all();
    }
}

void DispatchGroup::async(QoS qos, std::function<void()> task)
{
    enter();
    Dispatch::globalAsync(qos, [group = *this, task = std::move(task)]() mutable {
        task();
        group.leave();
    });
}

bool DispatchGroup::wait(std::chrono::steady_clock::duration timeout) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->done.wait_for(lock, timeout, [this] { return m_state->count == 0; });
}

namespace Dispatch {

void mainAsync(std::function<void()> task)
{
    mainExecutor()->post(std::move(task));
}

void mainAsyncAfter(std::chrono::steady_clock::duration delay, std::function<void()> task)
{
    mainExecutor()->postAfter(delay, std::move(task));
}

void mainAsyncAfter(std::chrono::steady_clock::duration delay, const DispatchWorkItemPtr& item)
{
    mainAsyncAfter(delay, [item] { item->perform(); });
}

void globalAsync(QoS qos, std::function<void()> task)
{
    pool(qos).submit(std::move(task));
}

void globalAsyncAfter(QoS qos, std::chrono::steady_clock::duration delay, std::function<void()> task)
{
    manager().after(Clock::now() + delay, qos, std::move(task));
}

bool isMainThread()
{
    return std::this_thread::get_id() == s_mainThread;
}

void mainSetExecutor(std::shared_ptr<MainExecutor> executor)
{
    std::shared_ptr<MainExecutor> previous;
    {
        std::lock_guard lock(mainQueue().mutex);
        previous = std::exchange(mainQueue().executor, std::move(executor));
    }
    if (previous != mainQueue().pumped)
        return;
    const std::shared_ptr<MainExecutor> next = mainExecutor();
    for (auto& [due, task] : mainQueue().pumped->takeAll()) {
        const Clock::duration left = due - Clock::now();
        if (left > Clock::duration::zero())
            next->postAfter(left, std::move(task));
        else
            next->post(std::move(task));
    }
}

int mainPump()
{
    int count = 0;
    while (Task task = mainQueue().pumped->takeDue()) {
        task();
        ++count;
    }
    return count;
}

bool mainPumpUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!done()) {
        Task task = mainQueue().pumped->waitForDue(deadline);
        if (!task)
            return done();
        task();
    }
    return true;
}

} // namespace Dispatch
