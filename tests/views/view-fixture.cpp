/*
 * Replaces the `opendir` entry of the system calls with one that counts the opens of the listed
 * paths and can delay them, and restores the saved calls on destruction. Gates share one static
 * state that outlives them, so a read waking late still finds a valid mutex. Each new gate resets
 * that state, so gates must not overlap.
 */
#include "tests/views/view-fixture.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

struct ReadGate::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> paths;
    bool held = false;
    std::set<int> released;
    int reads = 0;
};

ReadGate::State& ReadGate::state()
{
    static State s_state;
    return s_state;
}

ReadGate::ReadGate(std::vector<std::string> paths) : m_saved(sysCalls())
{
    {
        std::lock_guard lock(state().mutex);
        state().paths = std::move(paths);
        state().held = false;
        state().released.clear();
        state().reads = 0;
    }
    SysCalls calls = sysCalls();
    calls.opendir = [](const char* folder) {
        State& s = state();
        std::unique_lock lock(s.mutex);
        if (std::find(s.paths.begin(), s.paths.end(), folder) != s.paths.end()) {
            const int read = ++s.reads;
            // Reads are numbered under the lock: after `releaseRead(2)` the second goes on while
            // the first waits, even if the call came before it started. A read never released goes
            // on after 20 seconds.
            s.changed.wait_for(lock, std::chrono::seconds(20),
                               [&] { return !s.held || s.released.count(read) > 0; });
        }
        // Unlocked before the real open, so a slow disk blocks neither other reads nor `release`.
        lock.unlock();
        return ::opendir(folder);
    };
    sysCalls() = calls;
}

ReadGate::~ReadGate()
{
    release();
    sysCalls() = m_saved;
}

void ReadGate::hold()
{
    std::lock_guard lock(state().mutex);
    state().held = true;
}

void ReadGate::release()
{
    std::lock_guard lock(state().mutex);
    state().held = false;
    state().changed.notify_all();
}

void ReadGate::releaseRead(int read)
{
    std::lock_guard lock(state().mutex);
    state().released.insert(read);
    state().changed.notify_all();
}

int ReadGate::reads() const
{
    std::lock_guard lock(state().mutex);
    return state().reads;
}
