#pragma once

#include <QObject>
#include <memory>

class IconSource;

/// Keeps the source of each icon view alive: the view refers to its source weakly, and
/// this process-wide map holds it under the view's identity. An entry goes, and with it
/// the source's observation of "tolvaneInfoChanged" and its hold on the nodes, when its
/// view is destroyed. Main thread.
namespace IconSourceRetainer {

/// Stores `source` under `view`, replacing an earlier entry of the same view.
void retain(const QObject* view, std::shared_ptr<IconSource> source);

/// The source kept for `view`, or nullptr.
IconSource* sourceOf(const QObject* view);

} // namespace IconSourceRetainer
