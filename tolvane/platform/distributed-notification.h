#pragma once

#include <functional>
#include <string_view>

/// Notifications between the processes of the logged-in user: a D-Bus signal on the
/// session bus. A notification name is a reverse-domain identifier followed by "." and a
/// member, "org.example.App.somethingChanged"; the signal's interface is the identifier,
/// its member the last part and its object path the identifier with "." as "/".

/// How a post ended.
enum class NotificationPost {
    Posted,  ///< the bus has the signal
    NoBus,   ///< no session bus, or it refused the signal: nothing was posted
    TimedOut ///< the bus did not answer in time; the signal may not have left
};

/// Posts the notification `name` without arguments and returns once the bus has it, so
/// a process may exit right afterwards. Without a session bus (no address in the
/// environment and no bus socket in $XDG_RUNTIME_DIR) nothing is posted, silently; no
/// bus is ever started for it. A bus that takes the connection but never answers is
/// waited for `limitMs` at most: the connection, the signal and the round trip after it
/// run on a thread of their own, which is left behind when the time is up (a process
/// that gets TimedOut should end without waiting for it: `std::_Exit` after flushing).
NotificationPost distributedNotificationPost(std::string_view name, int limitMs = 1000);

/// Calls `handler` on the main thread every time the notification `name` arrives from
/// any process, for the rest of the process's life. Needs the running QCoreApplication.
/// Without a session bus nothing is observed, silently. Returns true when observing.
/// Main thread.
bool distributedNotificationObserve(std::string_view name, std::function<void()> handler);
