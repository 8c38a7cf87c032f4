/*
 * Clicks through a small folder tree in two views and checks the trail of opened folders, the
 * places of the tiles and the heights. A click on a folder adds it to the trail and brings up its
 * contents, while a click on a file changes nothing. Zoom Fill first flies the old tiles away, so
 * its tests let the flight end before they read the new level. The visible height cap is shared by
 * all views, so a test that lowers it sets it back to the maximum at its end.
 */
#include "tests/peek/peek-style-test.h"

#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/rail-drill-view.h"
#include "tolvane/peek/zoom-fill-view.h"
#include "tolvane/platform/ui/ui-style.h"

#include <limits>

namespace {

using ZoomFillTest = StyleViewTest;
using RailDrillTest = StyleViewTest;

/// The crumbs' texts of the breadcrumb at the top of a Zoom Fill view.
std::vector<std::string> crumbs(const ZoomFillView& view)
{
    std::vector<std::string> out;
    // The box's first FlippedView is the breadcrumb and the second the tile grid, so this relies
    // on the order in which they were added.
    const auto boxes = directChildren<FlippedView>(view.box());
    for (const PeekButton* crumb : boxes.front()->findChildren<PeekButton*>())
        out.push_back(titleOf(crumb));
    return out;
}

PeekButton* tileOf(const PeekTiles& tiles, const std::string& name)
{
    for (const auto& [item, tile] : tiles)
        if (item.name == name)
            return tile;
    // Null means that no tile has this name; with equal names the first one wins.
    return nullptr;
}

} // namespace

TEST_F(ZoomFillTest, ClickSendsTheOthersFlyingThenPoursTheFolderOut)
{
    ZoomFillView view(top(), 600);
    ASSERT_EQ(view.tiles().size(), 3u); // a, top.txt, z
    const auto grids = directChildren<FlippedView>(view.box());
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[1]->pos(), QPoint(0, 34));
    // Tiles repeat every 144, so four columns take 576 and a fifth would need 720, more than the
    // 600 there are.
    EXPECT_EQ(PeekTileLayout::of(3, 600).columns, 4);
    EXPECT_EQ(crumbs(view), (std::vector<std::string>{"Top"}));

    PeekButton* neighbour = tileOf(view.tiles(), "top.txt");
    const QPoint before = neighbour->pos();
    ASSERT_TRUE(clickTile(&view, "a"));
    // 1.4 × the 144 between the centres, while it fades.
    EXPECT_NEAR(neighbour->x() - before.x(), 201.6, 0.5);
    // Both tiles are in one row, so the push away from the clicked tile has no vertical part.
    EXPECT_EQ(neighbour->y(), before.y());
    EXPECT_EQ(neighbour->alpha(), 0);
    // The neighbour already has its end values, but the flight is not over until the new level
    // replaces the old one.
    EXPECT_TRUE(view.isFlying());
    ASSERT_TRUE(clickTile(&view, "z")); // a second click during the flight counts for nothing
    // A direct call is turned down during the flight just as the click is; the trail below holds
    // "a" once.
    view.enter(at("a"), QRect());

    EXPECT_TRUE(PEEK_WAIT_FOR(!view.isFlying(), 2000));
    settle();
    EXPECT_EQ(pathsOf(view.trail()), (std::vector<std::string>{path("a")}));
    EXPECT_EQ(crumbs(view), (std::vector<std::string>{"Top", "a"}));
    ASSERT_EQ(view.tiles().size(), 3u); // b, file.txt, x poured out to their places
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view.tiles()[i].second->pos(), PeekTileLayout::of(3, 600).origin(i));
        EXPECT_EQ(view.tiles()[i].second->alpha(), 1);
    }
    // The old level's tile is gone, so there is nothing to click.
    EXPECT_FALSE(clickTile(&view, "top.txt"));
}

TEST_F(ZoomFillTest, FileClicksAndTheLastCrumbDoNothingTopGoesBack)
{
    ZoomFillView view(top(), 600);
    // clickTile returns true when it finds the tile, even if the view ignores the click, so the
    // next check is the one that counts.
    ASSERT_TRUE(clickTile(&view, "top.txt"));
    EXPECT_FALSE(view.isFlying());

    view.enter(at("a"), QRect());
    settle();
    view.enter(at("a/b"), QRect());
    settle();
    ASSERT_EQ(view.trail().size(), 2u);
    const FlippedView* box = view.box();
    // The number is how many folders of the trail to keep. Keeping both of two changes nothing,
    // and the same box shows that the level was not rebuilt.
    view.jump(2); // the folder shown
    EXPECT_EQ(view.box(), box);
    view.jump(0);
    EXPECT_TRUE(view.trail().empty());
    EXPECT_EQ(view.tiles().size(), 3u);
    EXPECT_EQ(crumbs(view), (std::vector<std::string>{"Top"}));
}

TEST_F(ZoomFillTest, HeightIsTheFloorOrTheGrid)
{
    labSetVisibleHeightCap(460);
    ZoomFillView small(top(), 600);
    // Three tiles need less than the cap, so the view takes the cap as its height.
    EXPECT_EQ(small.height(), 460);
    ZoomFillView large(fileItems(40), 600); // 10 rows
    // 34 for the breadcrumb above the grid and 10 left free below it.
    EXPECT_EQ(large.height(), 34 + PeekTileLayout::of(40, 600).height + 10);
    EXPECT_EQ(large.box()->height(), large.height());
    labSetVisibleHeightCap(std::numeric_limits<double>::max());
}

TEST_F(RailDrillTest, RailGridAndTheOpenedPlates)
{
    // More files than the view puts up at once: it stops at 120 tiles, as checked near the end.
    for (int i = 0; i < 300; ++i)
        tree.write("top/z/f" + std::to_string(i), "");
    labSetVisibleHeightCap(460);
    RailDrillView view(top(), 800);
    // The rail's 104 and a gap of 8 put the grid at 112, which leaves 688 of the 800.
    EXPECT_EQ(view.grid()->geometry().topLeft(), QPoint(112, 0));
    EXPECT_EQ(view.grid()->width(), 688);
    EXPECT_EQ(PeekTileLayout::of(3, 688).columns, 4);
    EXPECT_EQ(view.rail()->geometry(), QRect(0, 0, 104, 460));
    // Looked up on each call, so that it does not hold on to a button from before the rail
    // changed.
    const auto topButton = [&view] { return directChildren<PeekButton>(view.rail()).front(); };
    EXPECT_EQ(topButton()->geometry(), QRect(10, 10, 84, 24));
    EXPECT_EQ(topButton()->look().fill, uiAccentColor());

    ASSERT_TRUE(clickTile(&view, "a"));
    ASSERT_TRUE(clickTile(&view, "b"));
    settle();
    EXPECT_EQ(pathsOf(view.trail()), (std::vector<std::string>{path("a"), path("a/b")}));
    // Top had the accent colour while the trail was empty and loses it once a folder is open.
    EXPECT_EQ(topButton()->look().fill, labWhite(0.88));
    const auto plates = directChildren<PeekButton>(view.rail());
    ASSERT_EQ(plates.size(), 3u);
    // The first plate starts 10 below the Top button, which ends at 34. The next is 118 further
    // down: 114 for the plate and a gap of 4.
    EXPECT_EQ(plates[1]->geometry(), QRect(0, 44, 104, 114));
    EXPECT_EQ(plates[2]->geometry(), QRect(0, 162, 104, 114)); // landed on the rail
    EXPECT_EQ(plates[2]->alpha(), 1);
    EXPECT_EQ(plates[2]->look().borderWidth, 2.5); // the last one is ringed
    EXPECT_EQ(plates[1]->look().borderWidth, 0);

    QTest::mousePress(plates[2], Qt::LeftButton, {}, QPoint(50, 50)); // the last: same level again
    EXPECT_EQ(view.trail().size(), 2u);
    // The plate at index 1 stands for the first folder, so pressing it cuts the trail back to "a".
    QTest::mousePress(directChildren<PeekButton>(view.rail())[1], Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(pathsOf(view.trail()), (std::vector<std::string>{path("a")}));
    QTest::mousePress(topButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(view.trail().empty());

    ASSERT_TRUE(clickTile(&view, "z"));
    EXPECT_EQ(view.tiles().size(), 120u);
    ASSERT_TRUE(clickTile(&view, "f0")); // a file
    EXPECT_EQ(view.trail().size(), 1u);
    labSetVisibleHeightCap(std::numeric_limits<double>::max());
}
