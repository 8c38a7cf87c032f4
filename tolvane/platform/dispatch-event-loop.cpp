// The main queue inside the Qt event loop of the application.

#include "tolvane/platform/dispatch.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace {

class EventLoopExecutor final : public MainExecutor {
public:
    /// `context` lives on the main thread and is never deleted: work may still be posted
    /// while the application object goes away at exit.
    explicit EventLoopExecutor(QObject* context) : m_context(context) {}

    void post(std::function<void()> task) override
    {
        QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
    }

    void postAfter(std::chrono::steady_clock::duration delay, std::function<void()> task) override
    {
        // The due time is fixed now; the timer starts on the main thread with what is left.
        const auto due = std::chrono::steady_clock::now() + delay;
        QObject* context = m_context;
        QMetaObject::invokeMethod(
            m_context,
            [context, due, task = std::move(task)] {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
                QTimer::singleShot(std::max<std::chrono::milliseconds::rep>(0, left.count()),
                                   Qt::PreciseTimer, context, task);
            },
            Qt::QueuedConnection);
    }

private:
    QObject* m_context;
};

} // namespace

namespace Dispatch {

bool mainUseEventLoop()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    auto* context = new QObject;
    context->moveToThread(app->thread());
    mainSetExecutor(std::make_shared<EventLoopExecutor>(context));
    return true;
}

} // namespace Dispatch
