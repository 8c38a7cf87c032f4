// The entry of the window code. The executable loads this module in application mode
// and calls `tolvaneAppRun`; nothing here runs for a command-line command.

#include "tolvane/core/app-entry.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/app-delegate.h"

#include <QApplication>
#include <QTimer>

extern "C" __attribute__((visibility("default"))) int
tolvaneAppRun(int argc, char** argv, const char* const* folders, int folderCount)
{
    static_assert(std::is_same_v<decltype(&tolvaneAppRun), AppEntry>, "the entry must match AppEntry");
    appRecordArguments(std::vector<std::string>(argv, argv + argc));

    // Qt sees the program path alone: the other arguments are folders and flags of the
    // program, and a folder named like a Qt option ("-style", "-reverse") must not
    // change the application.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    uiAppSetup();

    std::vector<std::string> paths(folders, folders + folderCount);
    AppDelegate delegate =
        paths.empty() ? AppDelegate::withComputerRoot(true) : AppDelegate::withPaths(std::move(paths));
    // The launch sequence runs once the event loop has started, as a finished launch.
    QTimer::singleShot(0, &application, [&delegate] { delegate.applicationDidFinishLaunching(); });
    const int status = QApplication::exec();
    uiAppTeardown();
    return status;
}
