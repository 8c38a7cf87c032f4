#include "tests/peek/peek-style-test.h"

#include "tolvane/peek/card-stack-view.h"
#include "tolvane/peek/conveyor-view.h"
#include "tolvane/peek/peek-tabs-view.h"

#include <QScrollArea>

#include <limits>

namespace {

using Paths = std::vector<std::string>;

/// Views 460 high (the folder card's cap).
class StackStyles : public StyleViewTest {
protected:
    StackStyles() { labSetVisibleHeightCap(460); }
    ~StackStyles() override { labSetVisibleHeightCap(std::numeric_limits<double>::max()); }

    /// Lets animations run at their real speed for a test that clicks while they move.
    struct RealTime {
        RealTime() { uiAnim::setTimeScale(1); }
        ~RealTime() { uiAnim::setTimeScale(0); }
    };
};

TEST_F(StackStyles, CardStackLaysEachCardOverTheLastAndPopsBack)
{
    CardStackView view(top(), 800);
    EXPECT_EQ(view.height(), 740); // empty until it enters a window
    EXPECT_TRUE(view.cards().empty());
    view.show();
    ASSERT_EQ(view.height(), 460);
    ASSERT_TRUE(clickTile(&view, "a"));
    ASSERT_TRUE(clickTile(&view, "b"));
    ASSERT_EQ(view.cards().size(), 3u);
    EXPECT_EQ(view.cards()[0]->geometry(), QRect(14, 10, 772, 440));
    EXPECT_EQ(view.cards()[1]->geometry(), QRect(32, 44, 736, 406));
    EXPECT_EQ(view.cards()[2]->geometry(), QRect(50, 78, 700, 372));
    EXPECT_EQ(titleOf(directChildren<PeekButton>(view.cards()[0]).at(0)), "Top  ·  3 items");
    EXPECT_EQ(titleOf(directChildren<PeekButton>(view.cards()[1]).at(0)), "a  ·  3 items");
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(directChildren<QScrollArea>(view.cards()[i]).size(), i == 2 ? 1u : 0u) << i;
    ASSERT_TRUE(clickTile(&view, "c"));
    ASSERT_TRUE(clickTile(&view, "deep.txt"));
    EXPECT_EQ(view.trail().size(), 3u);

    view.pop(3); // the top card's own header
    EXPECT_EQ(view.trail().size(), 3u);
    QTest::mousePress(directChildren<PeekButton>(view.cards()[0]).at(0), Qt::LeftButton, {}, QPoint(40, 10));
    settle();
    EXPECT_TRUE(view.trail().empty());
    ASSERT_EQ(view.cards().size(), 1u);
    EXPECT_NE(tileNamed(&view, "a"), nullptr);
}

TEST_F(StackStyles, CardStackIgnoresClicksOnMovingCards)
{
    CardStackView view(top(), 800);
    view.show();
    const RealTime realTime;
    ASSERT_TRUE(clickTile(&view, "a")); // its card slides up for 0.4 s
    ASSERT_TRUE(clickTile(&view, "b"));
    EXPECT_EQ(pathsOf(view.trail()), (Paths{path("a")}));
    ASSERT_TRUE(PEEK_WAIT_FOR(!view.isMoving(view.cards().back()), 3000));
    ASSERT_TRUE(clickTile(&view, "b"));
    ASSERT_TRUE(PEEK_WAIT_FOR(!view.isMoving(view.cards().back()), 3000));

    // Going back: the cards above slide down; a plate of the card on its way out does not
    // push from a level the trail no longer holds.
    view.pop(0);
    EXPECT_TRUE(view.trail().empty());
    ASSERT_TRUE(clickTile(&view, "c"));
    EXPECT_TRUE(view.trail().empty());
    ASSERT_TRUE(PEEK_WAIT_FOR(view.cards().size() == 1, 3000));
    EXPECT_TRUE(view.trail().empty());
}

TEST_F(StackStyles, ConveyorPicksOnTheLeftShiftsFromTheRightAndJumpsBack)
{
    ConveyorView view(top(), 830);
    view.show();
    ASSERT_NE(view.leftPane(), nullptr);
    EXPECT_EQ(view.leftPane()->geometry(), QRect(10, 40, 400, 410));
    EXPECT_EQ(view.rightPane()->geometry(), QRect(420, 40, 400, 410));
    EXPECT_EQ(titleOf(view.rightPane()), "Pick a folder on the left");
    EXPECT_EQ(titleOf(view.leftPane()), "Top  ·  3 items");

    ASSERT_TRUE(clickTile(view.leftPane(), "a"));
    EXPECT_EQ(titleOf(view.rightPane()), "a  ·  3 items");
    ASSERT_TRUE(clickTile(view.leftPane(), "z")); // another pick replaces the right pane only
    EXPECT_EQ(titleOf(view.rightPane()), "z  ·  0 items");
    // The left pane is not rebuilt: it keeps the ring of its last layout (none yet).
    EXPECT_EQ(tileNamed(view.leftPane(), "a")->look().borderWidth, 0);
    ASSERT_TRUE(clickTile(view.leftPane(), "a"));
    ASSERT_TRUE(clickTile(view.rightPane(), "file.txt"));
    EXPECT_EQ(view.selected()->path, path("a"));

    ASSERT_TRUE(clickTile(view.rightPane(), "b"));
    settle();
    EXPECT_EQ(pathsOf(view.trail()), (Paths{path("a")}));
    EXPECT_EQ(view.selected()->path, path("a/b"));
    EXPECT_EQ(view.leftPane()->geometry(), QRect(10, 40, 400, 410));
    EXPECT_EQ(tileNamed(view.leftPane(), "b")->look().borderWidth, 2.5);
    EXPECT_EQ(titleOf(view.rightPane()), "b  ·  1 items");
    Paths crumbs;
    for (const PeekButton* crumb : directChildren<PeekButton>(directChildren<FlippedView>(&view).at(0)))
        crumbs.push_back(titleOf(crumb));
    EXPECT_EQ(crumbs, (Paths{"Top", "a"}));

    view.jump(1); // the last crumb: the trail stays, the selection goes
    EXPECT_EQ(pathsOf(view.trail()), (Paths{path("a")}));
    EXPECT_FALSE(view.selected());
    EXPECT_EQ(titleOf(view.rightPane()), "Pick a folder on the left");
    view.jump(0);
    EXPECT_TRUE(view.trail().empty());
}

TEST_F(StackStyles, ConveyorIgnoresClicksOnSlidingPanes)
{
    ConveyorView view(top(), 830);
    view.show();
    ASSERT_TRUE(clickTile(view.leftPane(), "a"));
    const RealTime realTime;
    QWidget* oldRight = view.rightPane();
    ASSERT_TRUE(clickTile(oldRight, "b")); // the belt slides for 0.38 s
    // The old right pane, sliding left, still shows b's siblings.
    ASSERT_TRUE(clickTile(oldRight, "x"));
    EXPECT_EQ(pathsOf(view.trail()), (Paths{path("a")}));
    EXPECT_EQ(view.selected()->path, path("a/b"));
    ASSERT_TRUE(PEEK_WAIT_FOR(view.leftPane() != oldRight && !view.isMoving(view.leftPane()), 3000));
    EXPECT_EQ(titleOf(view.leftPane()), "a  ·  3 items");
    ASSERT_TRUE(clickTile(view.rightPane(), "c"));
    ASSERT_TRUE(PEEK_WAIT_FOR(!view.isMoving(view.leftPane()), 3000));
    EXPECT_EQ(pathsOf(view.trail()), (Paths{path("a"), path("a/b")}));
    EXPECT_EQ(view.selected()->path, path("a/b/c"));
}

TEST_F(StackStyles, PeekTabsOpenAfterTheirTabAndCloseButLeaveTheTop)
{
    for (int i = 0; i < 300; ++i)
        tree.write("top/z/f" + std::to_string(i), "");
    tree.mkdir("top/a/a very long folder name that is far wider than any tab may grow");
    PeekTabsView view(top(), 600);
    EXPECT_EQ(view.tiles().size(), 3u);
    EXPECT_EQ(view.tiles()[1].second->geometry(), QRect(12 + 144, 12, 132, 150));
    view.open(at("z"), QRect(12, 12, 132, 150));
    EXPECT_EQ(view.tiles().size(), 120u);
    settle(); // the tiles pour out of the clicked one
    EXPECT_EQ(view.tiles()[4].second->geometry(), QRect(12, 12 + 162, 132, 150)); // 4 columns
    view.select(0);
    ASSERT_TRUE(clickTile(&view, "a"));
    view.open(at("a/a very long folder name that is far wider than any tab may grow"), QRect());
    view.select(1);
    view.open(at("a/b"), QRect());
    const auto names = [&] {
        Paths out;
        for (const auto& tab : view.tabs().tabs)
            out.push_back(tab.empty() ? "Top" : tab.back().name);
        return out;
    };
    EXPECT_EQ(names(), (Paths{"Top", "a", "b",
                              "a very long folder name that is far wider than any tab may grow", "z"}));
    EXPECT_EQ(view.tabs().active, 2);

    // The strip: one tab each, a close button on all but the first, none wider than 180.
    const FlippedView* strip = directChildren<FlippedView>(&view).at(0);
    const auto buttons = directChildren<PeekButton>(strip);
    ASSERT_EQ(buttons.size(), 5u + 4u);
    for (const PeekButton* button : buttons)
        EXPECT_LE(button->width(), 180);
    EXPECT_EQ(titleOf(buttons[0]), "Top");

    view.close(3); // another tab closes: b stays active
    EXPECT_EQ(view.tabs().active, 2);
    view.close(2); // the active tab: the one before it becomes active
    EXPECT_EQ(view.tabs().active, 1);
    view.close(0);
    EXPECT_EQ(names(), (Paths{"Top", "a", "z"}));
}

} // namespace
