#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <functional>

class QWidget;

/// How a transition shows a view's change: the old look fades out over the new one, or
/// the new look pushes the old one out, coming in from the left or from the right.
enum class PeekTransitionKind { fade, pushFromLeft, pushFromRight };

/// Runs `change` on `view` and shows the change as a transition of `seconds` (already
/// scaled for slow motion, see labDuration) along `curve`. The visible part of the view is
/// grabbed before the change and drawn by an overlay over the live view that lets the mouse
/// through: a fade fades that picture out; a push moves it out sideways while the view's
/// new pieces (its direct children) slide in beside it from the other side, live and
/// clickable. A transition under the same `key` still running on the view is finished
/// first (its pieces stand in place). A hidden view, a view with nothing visible and a zero
/// duration (the tests' time scale) just change. Main thread.
void peekTransition(QWidget* view, const QByteArray& key, PeekTransitionKind kind, double seconds,
                    const QEasingCurve& curve, const std::function<void()>& change);

/// The time the last transition took to grab its picture, in milliseconds (benchmarks).
double peekTransitionLastGrabMs();
