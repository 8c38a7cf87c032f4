#pragma once

#include "tolvane/shell/tolvane-window.h"
#include "tolvane/shell/view-mode.h"

#include <string>
#include <vector>

/// The desktop program's start-up: the launch sequence that opens the first windows.
/// Lives for the whole run of the program. Main thread.
class AppDelegate final {
public:
    /// Opens one window per folder of `paths` (absolute and standardized), in order.
    static AppDelegate withPaths(std::vector<std::string> paths);
    /// Opens one window on the computer root when `computerRoot` is set.
    static AppDelegate withComputerRoot(bool computerRoot);

    /// The launch sequence: the application stays in the background when the
    /// environment has TOLVANE_BACKGROUND (any value), the main menu is installed, the
    /// cards-changed signal is observed, and the windows open, each made key, set up and
    /// switched to the launch view mode. With several paths the last window ends up key.
    void applicationDidFinishLaunching();

    /// True: the application quits when its last window closes.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }

    const std::vector<std::string>& paths() const { return m_paths; }
    bool useComputerRoot() const { return m_useComputerRoot; }
    /// The windows opened at launch, in opening order.
    const std::vector<TolvaneWindowPtr>& windows() const { return m_windows; }

private:
    AppDelegate() = default;

    std::vector<std::string> m_paths;
    bool m_useComputerRoot = false;
    std::vector<TolvaneWindowPtr> m_windows;
};

/// Keeps the process's full argument list, the program path included, for the flags
/// that are read from it wherever they stand. Called once by the program's entry.
void appRecordArguments(std::vector<std::string> arguments);

/// The process's full argument list as recorded.
const std::vector<std::string>& appArguments();

/// The view mode every new top-level window starts in: the number after the first
/// "--view" of the process arguments (1 icons, 2 list, 3 columns, 4 Peek); list when
/// there is none, when it is the last argument, or when the number does not read or is
/// out of range.
ViewMode launchViewMode();

/// `launchViewMode` over a given argument list.
ViewMode launchViewModeOf(const std::vector<std::string>& arguments);

/// Refreshes every open browser window, with all of its panes.
void tolvaneRefreshAll();
