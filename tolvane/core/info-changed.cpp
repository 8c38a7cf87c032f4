/*
 * Gathers bursts of change posts into one notice to the observers. A post from any thread hops to
 * the main queue, where the first starts a 300 ms timer and later ones are absorbed until it
 * fires. `deliver` then raises the generation and calls the observers in the order they
 * registered.
 */
#include "tolvane/core/info-changed.h"

#include "tolvane/platform/dispatch.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Observers {
    std::mutex lock;
    // Ids start at 1 because an `Observation` holding 0 stands for none.
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::shared_ptr<std::function<void()>>> byId;
};

Observers& observers()
{
    static Observers* s_observers = new Observers;
    return *s_observers;
}

// Read and written on the main thread only: a post is scheduled and not made yet.
bool s_scheduled = false;
std::uint64_t s_generation = 0;

void deliver()
{
    // Cleared before the observers run, so a post handled after this delivery schedules a new one.
    s_scheduled = false;
    ++s_generation;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void()>>>> snapshot;
    {
        std::lock_guard guard(observers().lock);
        // The copied shared pointers keep a function alive even if it removes its own observation
        // while running. Observers added during delivery wait for the next one.
        snapshot.assign(observers().byId.begin(), observers().byId.end());
    }
    for (const auto& [id, observer] : snapshot) {
        // An observer removed by an earlier one during this post is skipped.
        bool present = false;
        {
            std::lock_guard guard(observers().lock);
            present = observers().byId.count(id) > 0;
        }
        // Called without the lock, so an observer may itself call `observe` or `reset`.
        if (present)
            (*observer)();
    }
}

} // namespace

namespace InfoChanged {

Observation& Observation::operator=(Observation&& other) noexcept
{
    if (this != &other) {
        // Ends the observation held so far; overwriting its id would leave that observer
        // registered for good.
        reset();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void Observation::reset()
{
    if (m_id == 0)
        return;
    std::lock_guard guard(observers().lock);
    observers().byId.erase(m_id);
    m_id = 0;
}

Observation observe(std::function<void()> observer)
{
    std::lock_guard guard(observers().lock);
    const std::uint64_t id = observers().nextId++;
    observers().byId.emplace(id, std::make_shared<std::function<void()>>(std::move(observer)));
    return Observation(id);
}

std::uint64_t generation()
{
    return s_generation;
}

} // namespace InfoChanged

void infoChangedPost()
{
    Dispatch::mainAsync([] {
        if (s_scheduled)
            return;
        s_scheduled = true;
        Dispatch::mainAsyncAfter(std::chrono::milliseconds(300), deliver);
    });
}
