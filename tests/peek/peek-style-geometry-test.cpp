/*
 * Checks the number work behind the peek styles by calling the geometry functions directly,
 * without creating a widget. A view size and a nesting level, item count or open index go in, and
 * rectangles, widths and fills come out to be compared with hand-worked values. Exact cases pin
 * the spacing at ordinary sizes, while sweeps over deep levels and tiny views check bounds: no
 * negative size, nothing outside the view. The tests share no state, so their order does not
 * matter.
 */
#include "tolvane/peek/peek-style-geometry.h"

#include <gtest/gtest.h>

namespace {

// Compares field by field, so a failure tells which of the four is off, and EXPECT_ lets the
// remaining ones still report.
void expectRect(const QRectF& rect, double x, double y, double width, double height)
{
    EXPECT_DOUBLE_EQ(rect.x(), x);
    EXPECT_DOUBLE_EQ(rect.y(), y);
    EXPECT_DOUBLE_EQ(rect.width(), width);
    EXPECT_DOUBLE_EQ(rect.height(), height);
}

TEST(PeekStyleGeometry, DrillDownLevelsIndentNarrowAndDarken)
{
    // Where there is room, a level moves right by 22 and gives up the same 22 in width, so the
    // right edge stays put: level 3 of 768 starts at 5 + 66 = 71, is 758 - 66 = 692 wide and ends
    // at 763 like level 0. The fill drops by 0.035 a level: 1 - 3 × 0.035 = 0.895.
    const struct {
        double width;
        int level;
        double x, boxWidth, fill, header;
    } cases[] = {
        {768, 0, 5, 758, 1.0, 0},
        {768, 3, 71, 692, 0.895, 26}, // 66 right of level 0 and 66 narrower
        {100, 2, 5, 90, 0.93, 26},    // too narrow to indent at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " level " << c.level);
        const DrillDownLevel box = drillDownLevel(c.width, c.level);
        EXPECT_DOUBLE_EQ(box.x, c.x);
        EXPECT_DOUBLE_EQ(box.width, c.boxWidth);
        EXPECT_NEAR(box.fill, c.fill, 1e-12);
        EXPECT_DOUBLE_EQ(box.header, c.header);
    }
}

TEST(PeekStyleGeometry, FortyLevelsDeepStayInsideTheViewWithPositiveSizes)
{
    for (const double width : {768.0, 300.0, 20.0}) {
        // Carried from level to level, since row expand nests one grid inside another; the other
        // functions take the full width and the level number instead.
        double innerWidth = width;
        for (int level = 0; level <= 40; ++level) {
            SCOPED_TRACE(testing::Message() << width << " level " << level);
            const DrillDownLevel box = drillDownLevel(width, level);
            // A box may shrink to one tile column but no further, unless the view itself is
            // smaller: a view of 20 leaves 20 - 10 = 10.
            EXPECT_GE(box.width, std::min(width - 10, peekDrillColumnWidth));
            EXPECT_LE(box.x + box.width, width - 5 + 1e-9);
            EXPECT_GE(box.fill, peekDeepestFill);

            const RowsDrillShelf shelf = rowsDrillShelf(width, level);
            EXPECT_GE(shelf.label.width(), 0);
            EXPECT_GE(shelf.scroll.width(), 0);

            // Row Expand nests a grid 24 narrower per level, until it would drop below a
            // tile column; it never pokes out of its panel.
            const double nested = rowExpandInnerWidth(innerWidth);
            EXPECT_GE(nested, std::min(innerWidth, peekDrillColumnWidth));
            EXPECT_LE(rowExpandInnerX(innerWidth) + nested, innerWidth + 1e-9);
            EXPECT_GE(rowExpandInnerX(innerWidth), 0);
            innerWidth = nested;

            for (const QRectF& card : cardStackFrames(width, 460, level)) {
                EXPECT_GE(card.width(), 0);
                EXPECT_GE(card.height(), 0);
            }
            // Without the floor, 0.045 a level would take the fill below zero at level 23 (1 -
            // 1.035).
            EXPECT_GE(peekLevelFill(0.045, level), peekDeepestFill);
        }
    }
}

TEST(PeekStyleGeometry, ColumnsDrillGrowsByWholeColumnsBeyondItsBuildWidth)
{
    // Columns repeat every 282: three need 846, more than the 600 built for, while one fits and
    // leaves the 600 alone. Column 2 therefore starts at 2 × 282 = 564, and its width of 278
    // leaves a gap of 4.
    EXPECT_DOUBLE_EQ(columnsDrillWidth(600, 3), 846);
    EXPECT_DOUBLE_EQ(columnsDrillWidth(600, 1), 600);
    expectRect(columnsDrillColumn(2, 460), 564, 0, 278, 460);
    EXPECT_NEAR(peekLevelFill(0.028, 2), 0.944, 1e-12);
}

TEST(PeekStyleGeometry, RowExpandPutsThePanelUnderTheOpenRowWithItsNotch)
{
    // 600 wide: 4 tiles a row; the third tile of the second row is open.
    const RowExpandGrid grid = rowExpandGrid(600, 8, 6, 200);
    EXPECT_EQ(grid.columns, 4);
    ASSERT_EQ(grid.tiles.size(), 8u);
    // Index 6 in rows of 4 is row 1, column 2: x = 10 + 2 × 134 = 278 and y = 10 + 152 = 162. The
    // notch points at the middle of the 124 wide tile, 278 + 62 = 340.
    EXPECT_EQ(grid.tiles[6], QPointF(278, 162));
    EXPECT_DOUBLE_EQ(grid.notchX, 340);
    EXPECT_DOUBLE_EQ(grid.panelY, 162 + 142 + 16); // 16 under the row's tiles
    EXPECT_DOUBLE_EQ(grid.height, 320 + 200 + 10); // the panel and 10 below it

    EXPECT_DOUBLE_EQ(rowExpandGrid(600, 0, std::nullopt, 0).height, 10);
    EXPECT_EQ(rowExpandGrid(100, 3, std::nullopt, 0).columns, 1);
}

TEST(PeekStyleGeometry, CardStackShowsEachHeaderAboveTheNextCard)
{
    const std::vector<QRectF> cards = cardStackFrames(800, 460, 2);
    ASSERT_EQ(cards.size(), 3u);
    // Each card is inset 18 more on both sides and starts 34 lower, yet all three end at 450: 10 +
    // 440, 44 + 406, 78 + 372. The pane's scroll rectangle is relative to its card and leaves 36
    // on top for the header and 6 on the other sides.
    expectRect(cards[0], 14, 10, 772, 440);
    expectRect(cards[1], 32, 44, 736, 406);
    expectRect(cards[2], 50, 78, 700, 372);
    expectRect(peekPaneScroll(cards[2].size()), 6, 36, 688, 330);
}

TEST(PeekStyleGeometry, DeepCardStackSqueezesItsHeadersAndKeepsTheTopCardUsable)
{
    // Forty steps of 34 would need 1360 of height where 460 is given, so the steps must shrink.
    const std::vector<QRectF> cards = cardStackFrames(800, 460, 40);
    ASSERT_EQ(cards.size(), 41u);
    for (std::size_t i = 1; i < cards.size(); ++i) {
        EXPECT_GT(cards[i].y(), cards[i - 1].y()); // every header still shows a strip
        EXPECT_DOUBLE_EQ(cards[i].bottom(), 450);
    }
    // With its bottom at 450 this puts the last card's top at 246 or higher, which is what limits
    // the size of the header steps.
    EXPECT_GE(cards.back().height(), 204); // a header and a row of tiles
    // The squeezed headers keep their titles in sight.
    EXPECT_DOUBLE_EQ(cardStackTitleY(34), 9);
    EXPECT_DOUBLE_EQ(cardStackTitleY(25), 6);
    EXPECT_DOUBLE_EQ(cardStackTitleY(cards[1].y() - cards[0].y()), 0);
    // The side insets have to shrink as well: 772 - 40 × 36 would be negative.
    EXPECT_GE(cards.back().width(), 160);
    // A stack too small for that room gives zero sizes, not negative ones.
    for (const QRectF& card : cardStackFrames(30, 30, 3))
        EXPECT_TRUE(card.width() >= 0 && card.height() >= 0);
}

TEST(PeekStyleGeometry, ConveyorSlots)
{
    // Two slots share the width with gaps of 10: (830 - 30) / 2 = 400. The gone slot ends exactly
    // at x = 0 and the incoming one starts at 830, so both lie just outside the view.
    const ConveyorSlots slots = conveyorSlots(830, 460);
    expectRect(slots.left, 10, 40, 400, 410);
    expectRect(slots.right, 420, 40, 400, 410);
    expectRect(slots.gone, -400, 40, 400, 410);
    expectRect(slots.incoming, 830, 40, 400, 410);
    // Here (10 - 30) / 2 and 20 - 50 are both negative, and both are held at zero.
    EXPECT_DOUBLE_EQ(conveyorSlots(10, 20).left.width(), 0);
    EXPECT_DOUBLE_EQ(conveyorSlots(10, 20).left.height(), 0);
}

TEST(PeekStyleGeometry, PeekTabsAreCappedAndOnlyLaterTabsClose)
{
    // The input is the width of each name. The first tab adds 24 to it (30 + 24 = 54); a later one
    // adds 16 more for its close button (50 + 40 = 90). Tabs stand 6 apart, so the second starts
    // at 10 + 54 + 6 = 70.
    const std::vector<PeekTabGeometry> tabs = peekTabsGeometry({30, 400, 50});
    ASSERT_EQ(tabs.size(), 3u);
    expectRect(tabs[0].tab, 10, 6, 54, 26);
    expectRect(tabs[0].label, 10, 5, 34, 16);
    EXPECT_FALSE(tabs[0].close);
    expectRect(tabs[1].tab, 70, 6, 180, 26); // a long name is cut at 180
    expectRect(tabs[1].label, 10, 5, 146, 16);
    ASSERT_TRUE(tabs[1].close);
    // Unlike the label, which is relative to its tab, the close rectangle is in the coordinates of
    // the whole strip: 70 + 180 - 22 = 228.
    expectRect(*tabs[1].close, 228, 10, 18, 18);
    expectRect(tabs[2].tab, 256, 6, 90, 26);
}

} // namespace
