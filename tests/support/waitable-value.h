#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

/// A value that other threads change and a test waits for, always with a bound.
template <typename T> class WaitableValue final {
public:
    // Notifying under the lock lets the waiter destroy the object as soon as it wakes.
    void set(T value)
    {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
        m_changed.notify_all();
    }
    void update(const std::function<void(T&)>& edit)
    {
        std::lock_guard lock(m_mutex);
        edit(m_value);
        m_changed.notify_all();
    }
    T get() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    bool waitFor(const std::function<bool(const T&)>& done,
                 std::chrono::seconds bound = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, bound, [&] { return done(m_value); });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    T m_value{};
};
