#include "tolvane/platform/ui/ui-workspace.h"

#include "tolvane/platform/paths.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>

namespace {

/// How long the file manager may take to answer before the folder is opened instead.
constexpr int kRevealTimeoutMs = 5000;

} // namespace

QUrl uiFileUrl(const std::string& path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

bool uiWorkspaceOpen(const std::string& path)
{
    return QDesktopServices::openUrl(uiFileUrl(path));
}

void uiWorkspaceReveal(const std::string& path)
{
    const std::string folder = pathDeletingLastComponent(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        uiWorkspaceOpen(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(uiFileUrl(path).toEncoded())} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kRevealTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, folder] {
        if (QDBusPendingReply<>(*watcher).isError())
            uiWorkspaceOpen(folder);
        watcher->deleteLater();
    });
}
