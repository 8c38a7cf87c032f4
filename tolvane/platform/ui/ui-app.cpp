#include "tolvane/platform/ui/ui-app.h"

#include "tolvane/platform/dispatch.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QStringList>
#include <vector>

namespace {

/// The XDG data folders, the user's own first ($XDG_DATA_HOME, else ~/.local/share).
QStringList dataFolders()
{
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    folders << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    folders << dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders;
}

} // namespace

void uiAppSetup()
{
    // Work for the main queue runs inside the event loop from now on.
    Dispatch::mainUseEventLoop();

    // Qt looks for themes in its own list; a bare environment (no desktop session) can
    // leave that list without the system folders, and every theme icon comes back empty.
    QStringList paths = QIcon::themeSearchPaths();
    auto addPath = [&paths](const QString& path) {
        if (!paths.contains(path) && QDir(path).exists())
            paths << path;
    };
    addPath(QDir::homePath() + QStringLiteral("/.icons"));
    for (const QString& folder : dataFolders())
        addPath(folder + QStringLiteral("/icons"));
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));

    QCoreApplication::setOrganizationName(QStringLiteral("tolvane"));
    QCoreApplication::setApplicationName(QStringLiteral("tolvane"));

    QFont font = QApplication::font();
    font.setPixelSize(13);
    QApplication::setFont(font);
}

namespace {

std::vector<void (*)()>& teardownWork()
{
    static std::vector<void (*)()> s_work;
    return s_work;
}

} // namespace

void uiAppAtTeardown(void (*work)())
{
    for (void (*known)() : teardownWork())
        if (known == work)
            return;
    teardownWork().push_back(work);
}

void uiAppTeardown()
{
    std::vector<void (*)()> work;
    work.swap(teardownWork());
    for (auto it = work.rbegin(); it != work.rend(); ++it)
        (*it)();
}

namespace {

std::function<void()>& beepHandler()
{
    static std::function<void()> s_handler;
    return s_handler;
}

} // namespace

void uiBeep()
{
    if (const std::function<void()>& handler = beepHandler())
        handler();
    else
        QApplication::beep();
}

void uiSetBeepHandler(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}
