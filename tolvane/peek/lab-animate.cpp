/*
 * Turns property steps into timed animations on one curve, and holds two process-wide values: the
 * slow switch and the height cap. labAnimate and peekPourDelay scale through labDuration
 * themselves, so pass them plain values; scaling beforehand would slow them by 36 instead of 6.
 * peekPour combines both, placing views at their start at once and flying them out after their
 * delay.
 */
#include "tolvane/peek/lab-animate.h"

#include "tolvane/peek/flipped-view.h"
#include "tolvane/shell/app-delegate.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

std::optional<bool>& slowSwitch()
{
    static std::optional<bool> s_slow;
    return s_slow;
}

double s_heightCap = std::numeric_limits<double>::max();

} // namespace

bool labSlow()
{
    std::optional<bool>& slow = slowSwitch();
    // The arguments are searched only while the switch is empty, so a value given to labSetSlow
    // earlier keeps them from being read, and a later one replaces the cached answer.
    if (!slow) {
        const auto& args = appArguments();
        slow = std::find(args.begin(), args.end(), "--slow") != args.end();
    }
    return *slow;
}

void labSetSlow(bool slow)
{
    slowSwitch() = slow;
}

double labDuration(double seconds)
{
    return labSlow() ? seconds * 6 : seconds;
}

void labAnimate(double seconds, const std::vector<uiAnim::Step>& steps, std::function<void()> done,
                QObject* guard)
{
    uiAnim::run(steps, labDuration(seconds), uiAnim::outCurve(), std::move(done), guard);
}

uiAnim::Step labFrameStep(QWidget* view, const QRect& frame)
{
    return uiAnim::Step{view, "geometry", frame};
}

uiAnim::Step labAlphaStep(FlippedView* view, double alpha)
{
    return uiAnim::Step{view, "alpha", alpha};
}

double peekPourDelay(std::size_t index)
{
    return labDuration(static_cast<double>(std::min<std::size_t>(index, 24)) * 0.012);
}

void peekPour(const std::vector<QWidget*>& views, const QRect& from)
{
    for (std::size_t i = 0; i < views.size(); ++i) {
        QWidget* view = views[i];
        if (view == nullptr)
            continue;
        // The current geometry is the destination, so lay the views out before pouring them. A
        // view still waiting or flying would have its interim frame taken as the target.
        const QRect target = view->geometry();
        QRect start(QPoint(0, 0), target.size());
        // Only the position changes: a 100 × 40 view poured from a centre of (200, 100) starts at
        // (150, 80) in full size.
        start.moveCenter(from.center());
        view->setGeometry(start);
        auto* flipped = qobject_cast<FlippedView*>(view);
        if (flipped)
            flipped->setAlpha(0);
        // The wait holds the view weakly: a render in the meantime discards it.
        uiAnim::after(peekPourDelay(i), view,
                      [view = QPointer<QWidget>(view), flipped = QPointer<FlippedView>(flipped), target] {
                          std::vector<uiAnim::Step> steps{labFrameStep(view, target)};
                          if (flipped)
                              steps.push_back(labAlphaStep(flipped, 1));
                          labAnimate(0.42, steps);
                      });
    }
}

double labVisibleHeightCap()
{
    return s_heightCap;
}

void labSetVisibleHeightCap(double cap)
{
    s_heightCap = cap;
}

double labFloorHeight(const QWidget* view)
{
    double visible = 0;
    for (const QWidget* up = view ? view->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
        // The widget must be the viewport itself, since an area's scroll bars also live under it.
        // The nearest match ends the walk, so with nested areas the inner one decides.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget()))
            if (area->viewport() == up) {
                visible = up->height();
                break;
            }
    }
    // A viewport of 900 under a cap of 460 gives 460. One of exactly 100 still falls back to 740,
    // which the cap then limits too.
    return std::min(s_heightCap, visible > 100 ? visible : 740.0);
}
