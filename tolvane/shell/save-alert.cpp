#include "tolvane/shell/save-alert.h"

#include "tolvane/core/config-text.h"
#include "tolvane/platform/ui/ui-alert.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <set>

namespace {

/// The files whose failure the user has been told about and that have not been saved
/// since.
struct Shown {
    std::mutex mutex;
    std::set<std::string> paths;
};

Shown& shown()
{
    static Shown s_shown;
    return s_shown;
}

} // namespace

namespace SaveAlert {

void install()
{
    configSetSaveObserver(report);
}

void report(const std::string& path, const FileResult& result)
{
    {
        const std::lock_guard lock(shown().mutex);
        if (result.ok()) {
            shown().paths.erase(path);
            return;
        }
        if (!shown().paths.insert(path).second)
            return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    // Queued: the save may run inside a menu action or on another thread, and an alert's
    // own event loop must not start in the middle of it.
    const QString text =
        QStringLiteral("The change could not be saved.\n") + QString::fromStdString(result.error);
    QMetaObject::invokeMethod(
        app, [text] { uiErrorAlertRun(text); }, Qt::QueuedConnection);
}

} // namespace SaveAlert
