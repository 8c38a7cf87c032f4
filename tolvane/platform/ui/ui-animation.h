#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

class QAbstractAnimation;
class QParallelAnimationGroup;

/// The animations of the window side: property animations with the program's timing
/// curves, run alone or together, with one completion. Main thread.
///
/// Every animation holds its target weakly (Qt stops an animation whose target is
/// deleted) and a completion runs only while its guard object lives. An animation whose
/// target dies never completes, so no state change may live only in a completion: set
/// the state first, animate the look.
namespace uiAnim {

/// A cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1).
QEasingCurve bezier(double x1, double y1, double x2, double y2);
/// The fast-out curve (0.16, 1, 0.3, 1) of the plates and panels.
QEasingCurve outCurve();
/// The system's ease-in-ease-out curve (0.42, 0, 0.58, 1).
QEasingCurve easeInOut();
/// The system's ease-out curve (0, 0, 0.58, 1).
QEasingCurve easeOut();

/// Every duration is multiplied by this factor (1 by default). At 0 animations end at
/// once: the property takes its end value and the completion runs before the call
/// returns. Tests set 0; "--slow" sets 6.
void setTimeScale(double scale);
double timeScale();
/// The scaled duration of `seconds`, in whole milliseconds.
int scaledMs(double seconds);

/// One step of a group: `target`'s property `property` goes to `to` (from `from` when it
/// is valid, else from its current value).
struct Step {
    QPointer<QObject> target;
    QByteArray property;
    QVariant to;
    QVariant from = {};
};

/// Runs the steps together over `seconds` with `curve`, then calls `done` if `guard`
/// (when given) still lives. Returns the running group, or nullptr when it ended at once
/// (time scale 0, zero duration or no live steps). The group deletes itself when it
/// ends, and is deleted with `guard` (else with the first target) if that goes first.
QParallelAnimationGroup* run(const std::vector<Step>& steps, double seconds, const QEasingCurve& curve,
                             std::function<void()> done = {}, QObject* guard = nullptr);

/// One step alone; see run().
QAbstractAnimation* animate(QObject* target, const QByteArray& property, const QVariant& to, double seconds,
                            const QEasingCurve& curve, std::function<void()> done = {});

/// Calls `work` after `seconds` (scaled) if `guard` still lives; at time scale 0 it runs
/// on the next event-loop turn.
void after(double seconds, QObject* guard, std::function<void()> work);

} // namespace uiAnim
