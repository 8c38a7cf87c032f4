/*
 * Turns lists of property changes into parallel Qt animations whose durations are multiplied by
 * one shared time scale. animate() is a one-step call of run(), which either applies the end
 * values at once or starts a group that cleans up after itself. after() applies the same scale to
 * a plain timer.
 */
#include "tolvane/platform/ui/ui-animation.h"

#include <QParallelAnimationGroup>
#include <QPointF>
#include <QPropertyAnimation>
#include <QTimer>

#include <cmath>

namespace uiAnim {

namespace {
double s_timeScale = 1.0;
} // namespace

QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

QEasingCurve outCurve()
{
    return bezier(0.16, 1.0, 0.3, 1.0);
}
QEasingCurve easeInOut()
{
    return bezier(0.42, 0.0, 0.58, 1.0);
}
QEasingCurve easeOut()
{
    return bezier(0.0, 0.0, 0.58, 1.0);
}

void setTimeScale(double scale)
{
    // A negative factor counts as 0, so animations end at once.
    s_timeScale = scale < 0 ? 0 : scale;
}
double timeScale()
{
    return s_timeScale;
}

int scaledMs(double seconds)
{
    // For example, 0.25 seconds at scale 6 gives 1500 ms, while 0.0004 seconds at scale 1 rounds
    // to 0 and counts as no duration.
    const double ms = seconds * 1000.0 * s_timeScale;
    return ms <= 0 ? 0 : static_cast<int>(std::lround(ms));
}

QParallelAnimationGroup* run(const std::vector<Step>& steps, double seconds, const QEasingCurve& curve,
                             std::function<void()> done, QObject* guard)
{
    const QPointer<QObject> guardRef(guard);
    // A null guardRef alone could mean either that no guard was given, where `done` must still
    // run, or that the guard has died, where it must not.
    const bool guarded = guard != nullptr;
    auto finish = [done = std::move(done), guardRef, guarded] {
        if (done && (!guarded || guardRef))
            done();
    };
    const int ms = scaledMs(seconds);
    // These point into the caller's `steps` and are used only during this call; the animations
    // take their own copies of the values.
    std::vector<const Step*> live;
    for (const Step& step : steps)
        if (step.target)
            live.push_back(&step);
    if (ms == 0 || live.empty()) {
        for (const Step* step : live)
            step->target->setProperty(step->property.constData(), step->to);
        finish();
        return nullptr;
    }
    // Owned by the guard (else the first target): a group whose target dies never finishes,
    // so it goes with its owner instead of staying behind.
    auto* group = new QParallelAnimationGroup(guard != nullptr ? guard : live.front()->target.data());
    for (const Step* step : live) {
        auto* anim = new QPropertyAnimation(step->target.data(), step->property, group);
        anim->setDuration(ms);
        anim->setEasingCurve(curve);
        if (step->from.isValid())
            anim->setStartValue(step->from);
        anim->setEndValue(step->to);
    }
    QObject::connect(group, &QAbstractAnimation::finished, group, finish);
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return group;
}

QAbstractAnimation* animate(QObject* target, const QByteArray& property, const QVariant& to, double seconds,
                            const QEasingCurve& curve, std::function<void()> done)
{
    // The target is also the guard. A null target leaves no live step and no guard, so `done` runs
    // at once.
    return run({Step{target, property, to}}, seconds, curve, std::move(done), target);
}

void after(double seconds, QObject* guard, std::function<void()> work)
{
    // Unlike in run(), a null guard here means that `work` is not called.
    const QPointer<QObject> guardRef(guard);
    QTimer::singleShot(scaledMs(seconds), [guardRef, work = std::move(work)] {
        if (guardRef && work)
            work();
    });
}

} // namespace uiAnim
