#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <functional>

class QWidget;

/// How a transition shows a view's change: the old look fades out over the new one, or
/// the new look pushes the old one out, coming in from the left or from the right.
enum class PeekTransitionKind { fade, pushFromLeft, pushFromRight };

/// Runs `change` on `view` and shows the change as a transition of `seconds` (already
/// scaled for slow motion, see labDuration) along `curve`: the visible part of the view is grabbed before
/// (and, for a push, after) the change and drawn over the live view by an overlay that lets the mouse
/// through, so the new content takes clicks at once. A transition under the same `key` still running on the
/// view is finished first. A hidden view, a view with nothing visible and a zero duration (the tests' time
/// scale) just change. Main thread.
void peekTransition(QWidget* view, const QByteArray& key, PeekTransitionKind kind, double seconds,
                    const QEasingCurve& curve, const std::function<void()>& change);

/// The time the last transition took to grab its pictures, in milliseconds (benchmarks).
double peekTransitionLastGrabMs();
