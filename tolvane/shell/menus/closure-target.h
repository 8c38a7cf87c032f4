#pragma once

#include <QObject>
#include <functional>

/// Lets a control or a menu entry call a closure through a connection to `fire`.
/// Connections do not keep their receivers alive, so whoever makes a target keeps it for
/// as long as its control can send. Main thread.
class ClosureTarget final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClosureTarget)

public:
    /// The closure receives the sender (nullptr when none is known).
    using Fn = std::function<void(QObject* sender)>;

    explicit ClosureTarget(Fn fn, QObject* parent = nullptr);

    /// The action: calls the closure with the object that sent the signal.
    void fire();

private:
    const Fn m_fn;
};
