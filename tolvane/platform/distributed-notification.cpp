#include "tolvane/platform/distributed-notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <cstdlib>
#include <optional>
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

/// The parts of a notification's signal: interface, member and object path.
struct SignalName {
    QString interface;
    QString member;
    QString path;
};

std::optional<SignalName> signalName(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return std::nullopt;
    SignalName parts;
    parts.interface = QString::fromUtf8(name.data(), static_cast<qsizetype>(dot));
    parts.member = QString::fromUtf8(name.data() + dot + 1, static_cast<qsizetype>(name.size() - dot - 1));
    parts.path = QLatin1Char('/') + parts.interface;
    parts.path.replace(QLatin1Char('.'), QLatin1Char('/'));
    return parts;
}

} // namespace

/// Receives one observed signal on the thread it lives in (the main thread).
class DistributedNotificationReceiver final : public QObject {
    Q_OBJECT

public:
    DistributedNotificationReceiver(std::function<void()> handler, QObject* parent)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

public Q_SLOTS:
    void deliver() { m_handler(); }

private:
    std::function<void()> m_handler;
};

bool distributedNotificationObserve(std::string_view name, std::function<void()> handler)
{
    const std::optional<SignalName> parts = signalName(name);
    if (!parts || !sessionBusKnown() || QCoreApplication::instance() == nullptr)
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto* receiver = new DistributedNotificationReceiver(std::move(handler), QCoreApplication::instance());
    // Any sender and any object path: the interface and the member name the notification.
    if (!bus.connect(QString(), QString(), parts->interface, parts->member, receiver, SLOT(deliver()))) {
        delete receiver;
        return false;
    }
    return true;
}

bool distributedNotificationPost(std::string_view name)
{
    const std::optional<SignalName> parts = signalName(name);
    if (!parts || !sessionBusKnown())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.send(QDBusMessage::createSignal(parts->path, parts->interface, parts->member)))
        return false;
    // The signal leaves from the connection's own thread. A round trip to the bus after it
    // returns only once the bus has read everything sent before, the signal included.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return bus.call(ping, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}

#include "distributed-notification.moc"
