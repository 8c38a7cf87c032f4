#pragma once

// Set-up shared by the window benchmarks: a home of their own, so the window's files
// (settings, sidebar, favorites, recent folders, thumbnails) never touch the user's, the
// milliseconds since a clock started, and running the event loop until something is true.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <source_location>
#include <stdlib.h>
#include <string>
#include <system_error>

/// The private home of this run, removed when a wait fails.
inline std::string s_benchHome;

/// Points HOME and XDG_CACHE_HOME into a new temporary folder, unsets the variables that
/// name the configuration files, and (unless `offscreen` is false, for runs that count
/// frames on a display) picks the offscreen platform when none is set. Returns the folder,
/// or "" when it could not be made. Call before the QApplication exists.
inline std::string benchPrivateHome(bool offscreen = true)
{
    std::string home = "/tmp/tolvane-bench-XXXXXX";
    if (::mkdtemp(home.data()) == nullptr)
        return {};
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    for (const char* name : {"TOLVANE_SETTINGS", "TOLVANE_SIDEBAR", "TOLVANE_PINNED", "TOLVANE_PALETTE"})
        ::unsetenv(name);
    if (offscreen && std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    s_benchHome = home;
    return home;
}

/// Milliseconds on `clock` since it started.
inline double benchSince(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

/// Runs the event loop until `done` answers true or `timeoutMs` has passed; whether `done`
/// answered true. For a wait whose end may rightly never come.
[[nodiscard]] inline bool benchWaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

/// Runs the event loop until `done` answers true. When `timeoutMs` passes first, the run has
/// failed: says so on standard error, with the place of the wait, removes the private home
/// and ends the process with status 3, printing no figure (what it printed so far but has
/// not flushed is dropped).
inline void benchRunUntil(const std::function<bool()>& done, int timeoutMs = 120000,
                          const std::source_location where = std::source_location::current())
{
    if (benchWaitUntil(done, timeoutMs))
        return;
    std::fprintf(stderr, "bench failed: %s:%u: what it waited for did not happen within %.1f s\n",
                 std::filesystem::path(where.file_name()).filename().c_str(), where.line(),
                 timeoutMs / 1000.0);
    if (!s_benchHome.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(s_benchHome, ignored);
    }
    std::_Exit(3);
}
