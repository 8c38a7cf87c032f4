#pragma once

#include <functional>
#include <string_view>

/// Notifications between the processes of the logged-in user: a D-Bus signal on the
/// session bus. A notification name is a reverse-domain identifier followed by "." and a
/// member, "org.example.App.somethingChanged"; the signal's interface is the identifier,
/// its member the last part and its object path the identifier with "." as "/".

/// Posts the notification `name` without arguments and returns once the bus has it, so
/// a process may exit right afterwards. Without a session bus (no address in the
/// environment and no bus socket in $XDG_RUNTIME_DIR) nothing is posted, silently; no
/// bus is ever started for it. Returns true when the bus took the signal.
bool distributedNotificationPost(std::string_view name);

/// Calls `handler` on the main thread every time the notification `name` arrives from
/// any process, for the rest of the process's life. Needs the running QCoreApplication.
/// Without a session bus nothing is observed, silently. Returns true when observing.
/// Main thread.
bool distributedNotificationObserve(std::string_view name, std::function<void()> handler);
