#pragma once

// Set-up shared by the window benchmarks: a home of their own, so the window's files
// (settings, sidebar, favorites, recent folders, thumbnails) never touch the user's, the
// milliseconds since a clock started, and running the event loop until something is true.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <functional>
#include <stdlib.h>
#include <string>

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
    return home;
}

/// Milliseconds on `clock` since it started.
inline double benchSince(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

/// Runs the event loop until `done` answers true or `timeoutMs` has passed.
inline void benchRunUntil(const std::function<bool()>& done, int timeoutMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}
