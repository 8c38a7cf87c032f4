#pragma once

// Set-up shared by the window benchmarks: a home of their own, so the window's files
// (settings, sidebar, favorites, recent folders, thumbnails) never touch the user's, and
// the milliseconds since a clock started.

#include <QElapsedTimer>

#include <cstdlib>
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
