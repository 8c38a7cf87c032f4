#include "tests/peek/peek-fixture.h"

#include "tolvane/peek/peek-transition.h"
#include "tolvane/platform/ui/ui-animation.h"

#include <QWidget>

namespace {

class PeekTransitionTest : public PeekTest {
protected:
    static QList<QWidget*> overlays(const QWidget& view, const char* key)
    {
        return view.findChildren<QWidget*>(QStringLiteral("peekTransition:") + QLatin1String(key),
                                           Qt::FindDirectChildrenOnly);
    }
};

} // namespace

TEST_F(PeekTransitionTest, ANewTransitionUnderTheSameKeyFinishesThePreviousOne)
{
    uiAnim::setTimeScale(1);
    QWidget view;
    view.resize(200, 100);
    int changes = 0;
    const auto change = [&changes] { ++changes; };

    // Hidden: nothing to show, the change alone.
    peekTransition(&view, "back", PeekTransitionKind::fade, 0.3, QEasingCurve(), change);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(overlays(view, "back").isEmpty());

    auto* piece = new QWidget(&view);
    piece->setGeometry(10, 10, 50, 50);
    view.show();
    PeekTest::settle();
    // A push slides the live pieces in from the side it names.
    peekTransition(&view, "back", PeekTransitionKind::pushFromLeft, 0.3, QEasingCurve(), change);
    EXPECT_EQ(piece->pos(), QPoint(10 - 200, 10));
    peekTransition(&view, "back", PeekTransitionKind::fade, 0.3, QEasingCurve(), change);
    EXPECT_EQ(piece->pos(), QPoint(10, 10)); // the push was finished first
    peekTransition(&view, "level", PeekTransitionKind::pushFromRight, 0.3, QEasingCurve(), change);
    EXPECT_EQ(changes, 4);
    PeekTest::settle();
    ASSERT_EQ(overlays(view, "back").size(), 1);
    EXPECT_EQ(overlays(view, "level").size(), 1);
    EXPECT_TRUE(overlays(view, "back").front()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(overlays(view, "back").front()->geometry(), view.rect());

    // Each overlay goes when its transition ends; the pushed piece ends in its place.
    EXPECT_TRUE(PEEK_WAIT_FOR(overlays(view, "back").isEmpty() && overlays(view, "level").isEmpty(), 3000));
    EXPECT_EQ(piece->pos(), QPoint(10, 10));
}
