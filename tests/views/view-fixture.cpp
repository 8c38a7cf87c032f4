/*
 * Replaces the opendir entry of the system call table with one that counts and can delay the reads
 * of one path, then calls the real function. The state is shared by all gates, so only one can be
 * in use at a time.
 */
#include "tests/views/view-fixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

struct ReadGate::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::string path;
    bool held = false;
    int reads = 0;
};

ReadGate::State& ReadGate::state()
{
    static State s_state;
    return s_state;
}

ReadGate::ReadGate(std::string path) : m_saved(sysCalls())
{
    {
        std::lock_guard lock(state().mutex);
        state().path = std::move(path);
        state().held = false;
        state().reads = 0;
    }
    SysCalls calls = sysCalls();
    calls.opendir = [](const char* folder) {
        State& s = state();
        std::unique_lock lock(s.mutex);
        if (s.path == folder) {
            ++s.reads;
            // The wait gives up the mutex, so hold, release and reads still work. It ends after 20
            // seconds even without a release.
            s.changed.wait_for(lock, std::chrono::seconds(20), [&] { return !s.held; });
        }
        lock.unlock();
        return ::opendir(folder);
    };
    sysCalls() = calls;
}

ReadGate::~ReadGate()
{
    // Wakes a reader that is still held before the saved calls return.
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

int ReadGate::reads() const
{
    std::lock_guard lock(state().mutex);
    return state().reads;
}
