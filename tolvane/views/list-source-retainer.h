#pragma once

#include <QObject>
#include <memory>

/// Keeps the data source of each list and column view alive: one process-wide map from
/// the view to its source. Views do not own their models; an entry goes when its view is
/// destroyed. Main thread.
namespace ListSourceRetainer {

/// Stores `source` under `view`, replacing an earlier entry of the same view.
void retain(const QObject* view, std::shared_ptr<QObject> source);

/// The source kept for `view`, or nullptr.
QObject* sourceOf(const QObject* view);

} // namespace ListSourceRetainer
