#pragma once

#include "tolvane/platform/dispatch.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>

/// Work that must not run on the window's thread, such as reading a folder: it runs on a
/// worker and its result lands on the main thread for an object that may have gone.
namespace uiWorker {

/// Runs `work` on a global queue of `qos` and hands its result to `landed` on the main
/// thread, but only while `receiver` (held weakly) still exists. When it has gone, the
/// result is dropped on a worker, so letting go of a large folder's nodes never stalls
/// the main thread. Returns at once. `work` must not touch `receiver`. Main thread.
template <typename T>
void run(QObject* receiver, std::function<T()> work, std::function<void(T)> landed,
         QoS qos = QoS::userInitiated)
{
    QPointer<QObject> weak(receiver);
    Dispatch::globalAsync(qos, [weak, work = std::move(work), landed = std::move(landed)]() mutable {
        auto result = std::make_shared<T>(work());
        Dispatch::mainAsync([weak, result, landed = std::move(landed)]() mutable {
            if (weak.isNull()) {
                Dispatch::releaseLater(std::move(result));
                return;
            }
            landed(std::move(*result));
        });
    });
}

} // namespace uiWorker
