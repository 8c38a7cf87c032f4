/*
 * Checks that property animations reach their end values, call their completion once, and stop
 * when the object they depend on is destroyed. Each timed test first sets a global time scale
 * through a TimeScale object, which shortens the durations or, at zero, skips the animation
 * altogether.
 */
#include "tolvane/platform/ui/ui-animation.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The scale is global, so the destructor puts it back for the next test. It returns to 1.0 and not
// to the earlier value, so these objects should not be nested.
struct TimeScale {
    explicit TimeScale(double scale) { uiAnim::setTimeScale(scale); }
    ~TimeScale() { uiAnim::setTimeScale(1.0); }
};

TEST(UiAnimation, ScaleZeroEndsAtOnceAndCompletes)
{
    TimeScale scale(0);
    QWidget widget;
    int done = 0;
    EXPECT_EQ(uiAnim::animate(&widget, "pos", QPoint(40, 30), 0.3, uiAnim::outCurve(), [&] { ++done; }),
              nullptr);
    EXPECT_EQ(widget.pos(), QPoint(40, 30));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(uiAnim::scaledMs(0.3), 0);
}

TEST(UiAnimation, GroupRunsToItsEndThenCompletesOnce)
{
    TimeScale scale(0.1);
    QWidget a, b;
    int done = 0;
    uiAnim::run({{&a, "pos", QPoint(10, 0)}, {&b, "pos", QPoint(0, 20), QPoint(5, 5)}}, 0.2,
                uiAnim::easeInOut(), [&] { ++done; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done > 0; }, 2000));
    EXPECT_EQ(a.pos(), QPoint(10, 0));
    EXPECT_EQ(b.pos(), QPoint(0, 20));
    // At scale 0.1 the 0.2 s run takes about 20 ms, so 50 ms more is enough for a second
    // completion to show.
    QTest::qWait(50);
    EXPECT_EQ(done, 1);
}

TEST(UiAnimation, NoCompletionOnceTheGuardHasGone)
{
    TimeScale scale(0.1);
    auto guard = std::make_unique<QObject>();
    QWidget target;
    bool done = false;
    uiAnim::run(
        {{&target, "pos", QPoint(3, 3)}}, 0.2, uiAnim::outCurve(), [&] { done = true; }, guard.get());
    bool later = false;
    uiAnim::after(0.2, guard.get(), [&] { later = true; });
    // The guard goes before the event loop has run, so neither callback has had its turn yet.
    guard.reset();
    QTest::qWait(150);
    EXPECT_FALSE(done);
    EXPECT_FALSE(later);
}

TEST(UiAnimation, RunningGroupGoesWithItsTarget)
{
    TimeScale scale(1);
    auto target = std::make_unique<QWidget>();
    // Ten seconds at full scale means the group cannot have finished by itself; only the target's
    // destruction can clear this pointer.
    QPointer<QAbstractAnimation> group =
        uiAnim::animate(target.get(), "pos", QPoint(50, 50), 10.0, uiAnim::outCurve());
    ASSERT_TRUE(group);
    target.reset();
    EXPECT_TRUE(group.isNull());
}

TEST(UiAnimation, CurveIsTheFastOutBezier)
{
    const QEasingCurve curve = uiAnim::outCurve();
    EXPECT_NEAR(curve.valueForProgress(0.0), 0.0, 1e-6);
    EXPECT_NEAR(curve.valueForProgress(1.0), 1.0, 1e-6);
    EXPECT_GT(curve.valueForProgress(0.2), 0.6); // fast out, slow in
}

} // namespace
