#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

/// The in-process notification "tolvaneInfoChanged": new folder sizes or drive children
/// are known, so views refresh the info texts they show, without reading folders again.
/// Observers run on the main thread.
namespace InfoChanged {

/// The notification's name.
inline constexpr std::string_view kName = "tolvaneInfoChanged";

/// One registered observer; it is removed when the object goes (or is reset).
class Observation final {
public:
    Observation() = default;
    explicit Observation(std::uint64_t id) : m_id(id) {}
    Observation(Observation&& other) noexcept : m_id(other.m_id) { other.m_id = 0; }
    Observation& operator=(Observation&& other) noexcept;
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation() { reset(); }

    /// Removes the observer; it is not called afterwards, not even by a post under way.
    void reset();

private:
    std::uint64_t m_id = 0;
};

/// Registers `observer`, called on the main thread at every post. Any thread.
[[nodiscard]] Observation observe(std::function<void()> observer);

/// The number of posts delivered so far: it grows by one at the start of each post, before
/// any observer runs, so a value computed from the info known at one generation can be
/// kept until the next. Main thread.
std::uint64_t generation();

} // namespace InfoChanged

/// Asks for one "tolvaneInfoChanged" post. The first request of a burst schedules the post
/// on the main queue 0.3 seconds later; the requests that arrive before it is made join
/// it. Never waits. Any thread.
void infoChangedPost();
