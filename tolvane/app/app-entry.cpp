// The entry of the window code. The executable loads this module in application mode
// and calls `tolvaneAppRun`; nothing here runs for a command-line command.

#include "tolvane/core/app-entry.h"
#include "tolvane/core/cli-print.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/shell/app-delegate.h"

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

/// One message Qt gave while it brought up its window-system platform.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

/// The messages of the platform's start, held back until it is known whether it came up.
std::vector<HeldMessage>& heldMessages()
{
    static std::vector<HeldMessage> s_held;
    return s_held;
}

QtMessageHandler s_previousHandler = nullptr;

/// While the application object is made: a platform that cannot start (no display, or
/// none that answers) ends the process with one line instead of Qt's abort and its page
/// of advice; every other message waits for the outcome.
void platformStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        cliError("the window needs a display, and none can be reached (DISPLAY, WAYLAND_DISPLAY); "
                 "the commands of tolvane --help work without one");
        std::fflush(stderr);
        ::_exit(1);
    }
    if (type == QtFatalMsg) {
        s_previousHandler(type, context, text);
        return;
    }
    // A platform that keeps failing is bounded all the same.
    if (heldMessages().size() < 64)
        heldMessages().push_back(
            {type, context.file, context.line, context.function, context.category, text});
}

/// Ends the holding: the platform came up, so what it said is passed on as it was.
void platformStarted()
{
    qInstallMessageHandler(s_previousHandler);
    for (const HeldMessage& held : heldMessages()) {
        // Fields Qt gave as none stay none, so the message reads as it would have.
        const auto field = [](const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); };
        const QMessageLogContext context(field(held.file), held.line, field(held.function),
                                         field(held.category));
        s_previousHandler(held.type, context, held.text);
    }
    heldMessages().clear();
}

} // namespace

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
    s_previousHandler = qInstallMessageHandler(platformStartMessage);
    QApplication application(qtArgc, qtArgv);
    platformStarted();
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
