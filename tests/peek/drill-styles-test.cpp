/*
 * Opens folders in the drill-down views, by real clicks or by pick(), and checks the chain of open
 * levels and the geometry that follows from it. pick(item, level) opens an item found at that
 * level, counted from 0, and drops what was open from there on; picking the open item again closes
 * it. The typed test holds four views to these shared rules, and the tests after it check the
 * measures, titles and limits of single styles. The fixture supplies the tree, its top-level items
 * and the lookup of items by path below "top".
 */
#include "tests/peek/peek-style-test.h"

#include "tolvane/peek/accordion-view.h"
#include "tolvane/peek/columns-view.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-card.h"
#include "tolvane/peek/peek-style-geometry.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/row-expand-view.h"
#include "tolvane/peek/rows-drill-view.h"

#include <QScrollArea>

#include <memory>

namespace {

using Paths = std::vector<std::string>;

using DrillStyles = StyleViewTest;

// Adds nothing to the fixture; it is a template because a typed suite needs one class for each
// view type. Its base counts as dependent in the tests, so inherited members are reached through
// `this->`.
template <typename View> class DrillStyle : public DrillStyles {
};
using DrillViews = ::testing::Types<AccordionView, ColumnsView, RowsDrillView, RowExpandView>;
TYPED_TEST_SUITE(DrillStyle, DrillViews);

TYPED_TEST(DrillStyle, ClicksOpenCloseAndReplaceLevelsAndFilesDoNothing)
{
    TypeParam view(this->top(), 600);
    view.show();
    // Real presses on the tiles: each rebuilds the view that holds the pressed tile.
    ASSERT_TRUE(clickTile(&view, "a"));
    ASSERT_TRUE(clickTile(&view, "b"));
    ASSERT_TRUE(clickTile(&view, "c"));
    this->settle();
    EXPECT_EQ(pathsOf(view.chain()),
              (Paths{this->at("a").path, this->at("a/b").path, this->at("a/b/c").path}));

    // The three files lie in different open folders. Each click finds its tile, yet the chain
    // keeps its three levels.
    for (const char* file : {"file.txt", "top.txt", "deep.txt"})
        ASSERT_TRUE(clickTile(&view, file)) << file;
    EXPECT_EQ(view.chain().size(), 3u);

    ASSERT_TRUE(clickTile(&view, "b")); // the open tile of level 1 closes it and level 2
    EXPECT_EQ(pathsOf(view.chain()), (Paths{this->at("a").path}));
    EXPECT_EQ(tileNamed(&view, "c"), nullptr);

    // A pick at level 1 keeps entry 0 of the chain and sets entry 1, so the chain is two long
    // after either pick.
    view.pick(this->at("a/b"), 1);
    view.pick(this->at("a/x"), 1); // a sibling replaces it with its own single level
    EXPECT_EQ(pathsOf(view.chain()), (Paths{this->at("a").path, this->at("a/x").path}));
    this->settle();
}

TEST_F(DrillStyles, EveryStyleViewIsRegistered)
{
    for (const char* title :
         {"Drill Down", "Columns Drill", "Rows Drill", "Row Expand", "Card Stack", "Conveyor", "Peek Tabs"})
        EXPECT_TRUE(PeekStyleViews::has(title)) << title;
}

TEST_F(DrillStyles, DrillDownIndentsShadesAndHeadsEachLevel)
{
    AccordionView closed(top(), 600);
    // With nothing picked there is one box, for level 0, and its single FlippedView child is the
    // grid of tiles. at(0) throws if the box is missing.
    const auto grids = directChildren<FlippedView>(directChildren<FlippedView>(&closed).at(0));
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(closed.height(), grids[0]->height() + 28); // 10 above, 18 below

    AccordionView view(top(), 600);
    view.pick(at("a"), 0);
    view.pick(at("a/b"), 1);
    view.pick(at("a/b/c"), 2);
    const auto boxes = directChildren<FlippedView>(&view);
    // Level 0 and the three picked folders make four boxes.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0]->x(), 5);
    EXPECT_FALSE(boxes[0]->look().fill.isValid());
    // Three levels indent the box by 66, from 5 to 71. The width shrinks by the same 66, so the
    // right edges stay in line.
    EXPECT_EQ(boxes[3]->x(), 71);
    EXPECT_EQ(boxes[3]->width(), boxes[0]->width() - 66);
    EXPECT_EQ(boxes[3]->look().fill, labWhite(0.895));
    EXPECT_EQ(titleOf(boxes[3]), "▾  c  ·  1 items");
    // Boxes follow each other 8 apart. QRect::bottom() is the last row inside the rectangle, hence
    // the 1 added to it.
    for (std::size_t i = 1; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->y(), boxes[i - 1]->geometry().bottom() + 1 + 8);
}

TEST_F(DrillStyles, ColumnsDrillWidensByWholeColumnsWhichShareTheTallestHeight)
{
    ColumnsView view(top(), 600);
    EXPECT_EQ(view.width(), 600);
    view.pick(at("a"), 0);
    view.pick(at("a/b"), 1);
    // Three columns at steps of 282 make 846. The third starts at 2 * 282 = 564 and is 278 wide,
    // which leaves 4 at the end of its step.
    EXPECT_EQ(view.width(), 846);
    const auto columns = directChildren<FlippedView>(&view);
    ASSERT_EQ(columns.size(), 3u);
    for (const FlippedView* column : columns)
        EXPECT_EQ(column->height(), view.height());
    EXPECT_EQ(columns[2]->geometry(), QRect(564, 0, 278, view.height()));
    EXPECT_EQ(titleOf(columns[0]), "Top · 3 items");
    // Picking the open folder again closes it and the level behind it, and one column fills the
    // 600 again.
    view.pick(at("a"), 0);
    EXPECT_EQ(view.width(), 600);

    // On screen, the scroll area around it scrolls sideways to reach the columns: its card
    // and the column of cards widen with it.
    QScrollArea area;
    // Starts with the scroll bar off, to show that the view inside changes the policy once it is
    // on screen.
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* shown = new ColumnsView(top(), 600);
    // The composite leaves 16 on either side of its cards: 16 + 600 + 16 = 632.
    auto* composite = new PeekComposite({new PeekCard(QStringLiteral("top"), shown, 600)}, 632);
    area.setWidget(composite);
    area.show();
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    shown->pick(at("a"), 0);
    shown->pick(at("a/b"), 1);
    EXPECT_EQ(composite->width(), 16 + 846 + 16);
    shown->pick(at("a"), 0);
    EXPECT_EQ(composite->width(), 632);
}

TEST_F(DrillStyles, FullHeightStylesAreAtLeastTheCappedFloor)
{
    // The cap is global, so it is set before the views are built and lifted at the end. A failed
    // EXPECT does not leave the test, so the lifting still runs.
    labSetVisibleHeightCap(460);
    const std::unique_ptr<QWidget> views[] = {std::make_unique<ColumnsView>(top(), 600),
                                              std::make_unique<RowsDrillView>(top(), 600),
                                              std::make_unique<RowExpandView>(top(), 600)};
    for (const auto& view : views)
        EXPECT_GE(view->height(), 460) << view->metaObject()->className();
    labSetVisibleHeightCap(std::numeric_limits<double>::max());
}

TEST_F(DrillStyles, RowsDrillShelvesCountWhatTheyShow)
{
    for (int i = 0; i < 300; ++i)
        tree.write("top/a/many/f" + std::to_string(i), "");
    RowsDrillView view(top(), 600);
    view.pick(at("a"), 0);
    view.pick(at("a/many"), 1);
    const auto shelves = directChildren<FlippedView>(&view);
    ASSERT_EQ(shelves.size(), 3u);
    EXPECT_EQ(titleOf(shelves[0]), "Top  ·  3 items");
    // The folder holds 300 files but the shelf shows 120 of them, and its title gives the number
    // shown.
    EXPECT_EQ(titleOf(shelves[2]), "many  ·  120 items");
    // The second shelf starts below the top margin of 8, the first shelf of 182 and a gap of 8, at
    // 198. Its width is 600 less 8 on either side.
    EXPECT_EQ(shelves[1]->geometry(), QRect(8, 8 + 182 + 8, 584, 182));
}

TEST_F(DrillStyles, RowExpandOpensAPanelUnderTheRowPointingAtThePlate)
{
    // The row holds four tiles at this width, so d5 to d8 form the second row and d7 is its third
    // tile.
    for (int i = 1; i <= 8; ++i)
        tree.mkdir("grid/d" + std::to_string(i));
    for (int i = 0; i < 100; ++i)
        tree.write("grid/d7/f" + std::to_string(i), "");
    RowExpandView view(labChildItems(tree.path("grid"), 1000), 600);
    view.pick(labStat(tree.path("grid/d7"), "d7"), 0); // the third tile of the second row
    QWidget* panel = rowExpandNewest(&view);
    ASSERT_NE(panel, nullptr);
    const PeekButton* tile = tileNamed(&view, "d7");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(panel->x(), 0);
    // The panel's own top is the tip of the notch. The card below it starts rowExpandNotch further
    // down, and that edge lies 16 under the tile.
    EXPECT_EQ(panel->y() + rowExpandNotch, tile->geometry().bottom() + 1 + 16);
    const auto pieces = directChildren<FlippedView>(panel);
    ASSERT_EQ(pieces.size(), 2u);                    // the card, then the notch over its top edge
    EXPECT_EQ(pieces[1]->x() + rowExpandNotch, 340); // the notch's centre
    // The title counts every visible entry; 80 tiles are shown.
    EXPECT_EQ(titleOf(pieces[0]), "d7  ·  100 items");
    // The card's first FlippedView child holds the tiles. Unlike a shelf of RowsDrillView, the
    // title above counts what is left out as well.
    EXPECT_EQ(directChildren<PeekButton>(directChildren<FlippedView>(pieces[0]).at(0)).size(), 80u);
}

TEST_F(DrillStyles, FortyLevelsDeepEveryLevelKeepsAUsableSize)
{
    std::string relative = "top/a";
    for (int i = 1; i <= 40; ++i)
        relative += "/l" + std::to_string(i);
    tree.mkdir(relative);
    // Takes any view type, since the two views tested share this code. The paths start at "a"
    // because at() looks below "top", and "a" with its 40 nested folders gives a chain of 41.
    const auto openAll = [&](auto& view) {
        std::string path = "a";
        view.pick(at(path), 0);
        for (std::size_t level = 1; level <= 40; ++level) {
            path += "/l" + std::to_string(level);
            view.pick(at(path), level);
        }
        EXPECT_EQ(view.chain().size(), 41u);
    };
    AccordionView drill(top(), 600);
    openAll(drill);
    for (const FlippedView* box : directChildren<FlippedView>(&drill)) {
        // At 22 a level, forty levels would indent by 880, more than the whole width of 600. The
        // indent therefore has to stop growing while 144 are left.
        EXPECT_GE(box->width(), 144);
        EXPECT_LE(box->geometry().right() + 1, 600 - 5);
    }
    RowExpandView nested(top(), 600);
    openAll(nested);
    // Walks from the innermost panel up through its parents to the view, checking each widget on
    // the way against its own parent. Fitting at every step means that nothing sticks out of the
    // view.
    for (const QWidget* panel = rowExpandNewest(&nested); panel && panel != &nested;
         panel = panel->parentWidget()) {
        EXPECT_GE(panel->width(), std::min(144, 600));
        EXPECT_LE(panel->x() + panel->width(), panel->parentWidget()->width());
    }
}

} // namespace
