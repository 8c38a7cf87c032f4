/*
 * Turns the launch choices into the first windows and answers what the command line asked for. A
 * delegate is made with either a list of paths or the computer root, and its launch sequence opens
 * windows from that. The argument list is kept apart from it, for the whole process, and must be
 * recorded before the view mode is asked for.
 */
#include "tolvane/shell/app-delegate.h"

#include "tolvane/core/computer-root.h"
#include "tolvane/core/config-text.h"
#include "tolvane/core/scanner.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/cards-changed.h"
#include "tolvane/shell/menu-setup.h"
#include "tolvane/shell/save-alert.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

namespace {

// Built on first use; until arguments are recorded it is empty, which makes the launch view mode
// list.
std::vector<std::string>& recordedArguments()
{
    static std::vector<std::string> s_arguments;
    return s_arguments;
}

} // namespace

AppDelegate AppDelegate::withPaths(std::vector<std::string> paths)
{
    AppDelegate delegate;
    delegate.m_paths = std::move(paths);
    return delegate;
}

// With false the delegate has neither a root nor paths, so launching opens no window.
AppDelegate AppDelegate::withComputerRoot(bool computerRoot)
{
    AppDelegate delegate;
    delegate.m_useComputerRoot = computerRoot;
    return delegate;
}

void AppDelegate::applicationDidFinishLaunching()
{
    QApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    // Frames read this whenever they are made key, so it is settled before the first window opens.
    BrowserFrame::setBringsToFront(std::getenv("TOLVANE_BACKGROUND") == nullptr);
    MenuSetup::install();
    SaveAlert::install();
    cardsChangedObserve();
    cardMenuHooksInstall();

    // The windows show at once: the computer root is built here, but a folder is read on
    // a worker, and its rows follow when the read lands (a window on a folder that cannot
    // be read stays empty, as it would have been).
    if (m_useComputerRoot) {
        m_windows.push_back(TolvaneWindow::openWindow(ComputerRoot::build(), true));
        return;
    }
    for (const std::string& path : m_paths) {
        TolvaneWindowPtr window = TolvaneWindow::openWindow(Scanner::scan(path, 0), false);
        window->scanThenShow(path);
        m_windows.push_back(std::move(window));
    }
}

void appRecordArguments(std::vector<std::string> arguments)
{
    recordedArguments() = std::move(arguments);
}

const std::vector<std::string>& appArguments()
{
    return recordedArguments();
}

ViewMode launchViewMode()
{
    return launchViewModeOf(appArguments());
}

ViewMode launchViewModeOf(const std::vector<std::string>& arguments)
{
    const auto flag = std::find(arguments.begin(), arguments.end(), "--view");
    // A closing "--view" has no argument after it, and reading one would run past the end.
    if (flag == arguments.end() || flag + 1 == arguments.end())
        return ViewMode::list;
    const std::optional<std::int64_t> number = configParseInteger(*(flag + 1));
    if (!number)
        return ViewMode::list;
    // "--view 3" gives columns, while a number that names no mode, such as 9, gives list.
    return viewModeFromRaw(*number).value_or(ViewMode::list);
}

void tolvaneRefreshAll()
{
    for (const TolvaneWindowPtr& window : TolvaneWindow::browserWindows())
        window->refresh();
}
