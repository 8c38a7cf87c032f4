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

AppDelegate AppDelegate::withComputerRoot(bool computerRoot)
{
    AppDelegate delegate;
    delegate.m_useComputerRoot = computerRoot;
    return delegate;
}

void AppDelegate::applicationDidFinishLaunching()
{
    QApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    BrowserFrame::setBringsToFront(std::getenv("TOLVANE_BACKGROUND") == nullptr);
    MenuSetup::install();
    SaveAlert::install();
    cardsChangedObserve();
    cardMenuHooksInstall();

    // The first scans run here, on the main thread, before any window shows.
    std::vector<DirNodePtr> roots;
    if (m_useComputerRoot)
        roots.push_back(ComputerRoot::build());
    else
        for (const std::string& path : m_paths)
            roots.push_back(Scanner::scan(path, 1));
    for (DirNodePtr& root : roots)
        m_windows.push_back(TolvaneWindow::openWindow(std::move(root), m_useComputerRoot));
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
    if (flag == arguments.end() || flag + 1 == arguments.end())
        return ViewMode::list;
    const std::optional<std::int64_t> number = configParseInteger(*(flag + 1));
    if (!number)
        return ViewMode::list;
    return viewModeFromRaw(*number).value_or(ViewMode::list);
}

void tolvaneRefreshAll()
{
    for (const TolvaneWindowPtr& window : TolvaneWindow::browserWindows())
        window->refresh();
}
