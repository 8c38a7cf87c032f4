#include "tolvane/platform/distributed-notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

/// True when a session bus is known. Without an address libdbus would fall back to
/// starting a bus of its own (autolaunch), which a command must never do.
bool sessionBusKnown()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

bool distributedNotificationPost(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() || !sessionBusKnown())
        return false;
    const QString interface = QString::fromUtf8(name.data(), static_cast<qsizetype>(dot));
    const QString member =
        QString::fromUtf8(name.data() + dot + 1, static_cast<qsizetype>(name.size() - dot - 1));
    QString path = QLatin1Char('/') + interface;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.send(QDBusMessage::createSignal(path, interface, member)))
        return false;
    // The signal leaves from the connection's own thread. A round trip to the bus after it
    // returns only once the bus has read everything sent before, the signal included.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return bus.call(ping, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}
