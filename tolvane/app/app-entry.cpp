// The entry of the window code. The executable loads this module in application mode
// and calls `tolvaneAppRun`; nothing here runs for a command-line command.

#include "tolvane/core/app-entry.h"
#include "tolvane/core/cli-print.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/app-delegate.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

/// Whether an X server answers at DISPLAY. The probe goes through the X protocol library
/// that the X platform of Qt loads itself; without it there is no X display to use.
bool xDisplayReachable()
{
    struct Connection;
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr)
        return false;
    const auto connect = reinterpret_cast<Connection* (*)(const char*, int*)>(::dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<int (*)(Connection*)>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<void (*)(Connection*)>(::dlsym(xcb, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr)
        return false;
    // A failed connect still gives a connection object, one in the error state.
    Connection* connection = connect(nullptr, nullptr);
    const bool reached = connection != nullptr && hasError(connection) == 0;
    disconnect(connection);
    return reached;
}

/// Whether the Wayland socket a client would connect to is there: WAYLAND_DISPLAY, by
/// default "wayland-0", in XDG_RUNTIME_DIR unless it is an absolute path.
bool waylandDisplayReachable()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    std::string socket = name != nullptr && *name != '\0' ? name : "wayland-0";
    if (!socket.starts_with('/')) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0')
            return false;
        socket = std::string(runtime) + "/" + socket;
    }
    struct stat status {};
    return ::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

/// Whether a window can come up: one of the platforms Qt will try can be reached. They
/// are those that QT_QPA_PLATFORM lists, else Wayland when the session says so, and X.
/// Platforms without a display server (offscreen, minimal, …) are left to Qt.
bool displayReachable()
{
    std::vector<std::string> platforms;
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen != nullptr && *chosen != '\0') {
        std::string_view rest = chosen;
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find(';'));
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            // An entry is a platform name with its options after a colon.
            platforms.emplace_back(entry.substr(0, entry.find(':')));
        }
    } else {
        const char* session = std::getenv("XDG_SESSION_TYPE");
        if (std::getenv("WAYLAND_DISPLAY") != nullptr ||
            (session != nullptr && std::string_view(session) == "wayland"))
            platforms.emplace_back("wayland");
        platforms.emplace_back("xcb");
    }
    for (const std::string& platform : platforms) {
        if (platform == "xcb") {
            if (xDisplayReachable())
                return true;
        } else if (platform.starts_with("wayland")) {
            if (waylandDisplayReachable())
                return true;
        } else if (!platform.empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
tolvaneAppRun(int argc, char** argv, const char* const* folders, int folderCount)
{
    static_assert(std::is_same_v<decltype(&tolvaneAppRun), AppEntry>, "the entry must match AppEntry");
    appRecordArguments(std::vector<std::string>(argv, argv + argc));

    // Without a display Qt would stop the process with an abort and a page of advice.
    if (!displayReachable()) {
        cliError("the window needs a display, and none can be reached (DISPLAY, WAYLAND_DISPLAY); "
                 "the commands of tolvane --help work without one");
        return 1;
    }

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
