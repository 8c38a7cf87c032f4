#include "tolvane/platform/distributed-notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>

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

NotificationPost distributedNotificationPost(std::string_view name, int limitMs)
{
    const std::optional<SignalName> parts = signalName(name);
    if (!parts || !sessionBusKnown())
        return NotificationPost::NoBus;
    // The outcome, shared with the posting thread, which may outlive this call.
    struct Outcome {
        std::mutex mutex;
        std::condition_variable ended;
        std::optional<bool> posted;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, parts = *parts, limitMs] {
        bool posted = false;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() &&
            bus.send(QDBusMessage::createSignal(parts.path, parts.interface, parts.member))) {
            // The signal leaves from the connection's own thread. A round trip to the bus
            // after it returns only once the bus has read everything sent before, the
            // signal included.
            const QDBusMessage ping = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
            posted = bus.call(ping, QDBus::Block, limitMs).type() == QDBusMessage::ReplyMessage;
        }
        const std::lock_guard lock(outcome->mutex);
        outcome->posted = posted;
        outcome->ended.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    if (!outcome->ended.wait_for(lock, std::chrono::milliseconds(limitMs),
                                 [&] { return outcome->posted.has_value(); }))
        return NotificationPost::TimedOut;
    return *outcome->posted ? NotificationPost::Posted : NotificationPost::NoBus;
}

#include "distributed-notification.moc"
