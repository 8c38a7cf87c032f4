/*
 * Checks the geometry of CollectionLayout: first small layouts with frames worked out by hand,
 * then random ones compared with a slow walk over all items. A layout is built from section specs
 * and an extent across the scroll direction, after which frames and queries are read from it. The
 * remaining tests cover a very large section and the helpers for runs of sections.
 */
#include "tolvane/platform/ui/collection-layout.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Insets are in QMarginsF order: left, top, right, bottom. Spacing keeps the spec's default, which
// the expected frames below take as 10.
CollectionSectionSpec grid(int count, QSizeF size, double header = 0, QMarginsF insets = {28, 4, 28, 36})
{
    CollectionSectionSpec spec;
    spec.itemCount = count;
    spec.itemSize = size;
    spec.headerHeight = header;
    spec.insets = insets;
    return spec;
}

/// Every item whose frame meets `rect`, by walking them all.
std::vector<CollectionIndex> walk(const CollectionLayout& layout, const QRectF& rect)
{
    std::vector<CollectionIndex> out;
    // Collects by section and then item, and callers compare whole vectors, so itemsIn must return
    // the same order too. Frames that merely touch the rectangle's edge do not intersect it.
    for (int s = 0; s < layout.sectionCount(); ++s)
        for (int i = 0; i < layout.itemCount(s); ++i)
            if (layout.itemFrame({s, i}).intersects(rect))
                out.push_back({s, i});
    return out;
}

} // namespace

TEST(CollectionLayout, GridSpreadsColumnsOverTheLineAndStacksSections)
{
    CollectionLayout layout;
    // 800 wide, insets 28: 744 for the items; 160 + 10 per column gives 4 columns whose
    // step spreads them from edge to edge: (744 − 160) / 3.
    layout.layout({grid(9, {160, 116}, 56), grid(0, {160, 116}, 32), grid(2, {100, 90}, 0, {28, 2, 28, 36})},
                  800);
    ASSERT_EQ(layout.sectionCount(), 3);
    EXPECT_EQ(layout.headerFrame(0), QRectF(0, 0, 800, 56));
    // The top is the 56 header plus the inset of 4.
    EXPECT_EQ(layout.itemFrame({0, 0}), QRectF(28, 60, 160, 116));
    // The step of 584 / 3 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(layout.itemFrame({0, 3}).right(), 772, 1e-9); // the last column ends at the inset
    // Item 4 opens the second line, one height of 116 plus 10 below the first.
    EXPECT_EQ(layout.itemFrame({0, 4}).topLeft(), QPointF(28, 60 + 126));
    // The last line keeps the columns.
    EXPECT_EQ(layout.itemFrame({0, 8}).left(), 28);
    // Three lines of 116 with 10 between, then the bottom inset.
    EXPECT_EQ(layout.sectionFrame(0), QRectF(0, 0, 800, 60 + 3 * 116 + 20 + 36));
    // An empty section keeps its header and insets.
    const double second = layout.sectionFrame(0).bottom();
    EXPECT_EQ(layout.headerFrame(1), QRectF(0, second, 800, 32));
    EXPECT_EQ(layout.sectionFrame(1).height(), 32 + 4 + 36);
    // An index without an item yields a null rectangle instead of failing.
    EXPECT_EQ(layout.itemFrame({1, 0}), QRectF());
    EXPECT_EQ(layout.itemFrame({2, 1}).top(), layout.sectionFrame(2).top() + 2);
    EXPECT_EQ(layout.contentSize(), QSizeF(800, layout.sectionFrame(2).bottom()));
}

TEST(CollectionLayout, ItemWiderThanTheLineStandsAloneAndWidensTheContent)
{
    CollectionLayout layout;
    // Only 150 − 56 = 94 remain for items 200 wide. One column is kept anyway, and the content
    // grows to 28 + 200 + 28 = 256.
    layout.layout({grid(2, {200, 24}, 0, {28, 2, 28, 36})}, 150);
    EXPECT_EQ(layout.itemFrame({0, 1}).topLeft(), QPointF(28, 2 + 34));
    EXPECT_EQ(layout.contentSize().width(), 256);
}

TEST(CollectionLayout, HorizontalPutsEveryItemOfASectionInOneLine)
{
    CollectionLayout layout(CollectionLayout::Direction::horizontal);
    CollectionSectionSpec strip = grid(50, {160, 116}, 40, {});
    layout.layout({strip}, 130);
    // The spec asks for a header of 40, but horizontal sections have none.
    EXPECT_EQ(layout.headerFrame(0).height(), 0);
    EXPECT_EQ(layout.itemFrame({0, 49}), QRectF(49 * 170, 0, 160, 116));
    EXPECT_EQ(layout.contentSize(), QSizeF(49 * 170 + 160, 130));
    // Items stand every 170. Item 5 spans 850 to 1010 and item 8 begins at 1360, so both are cut
    // by the range 1000 to 1400; item 9 begins at 1530.
    const std::vector<CollectionIndex> shown = layout.itemsIn(QRectF(1000, 0, 400, 130));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().item, 5);
    EXPECT_EQ(shown.back().item, 8);
}

TEST(CollectionLayout, VariedSizesBreakLinesWhereTheNextItemNoLongerFits)
{
    CollectionLayout layout;
    CollectionSectionSpec spec;
    spec.itemCount = 4;
    // 100 + 10 + 100 fits into 220, a third item does not. Varied items are packed with plain
    // spacing, not spread to the edge. The second line begins at 40 + 10 = 50 and is 30 high, so
    // its 10-high item is centred at 60.
    spec.itemSizes = {{100, 20}, {100, 40}, {100, 30}, {50, 10}};
    spec.insets = {10, 0, 10, 0};
    layout.layout({spec}, 240);                                   // 220 across: two items a line
    EXPECT_EQ(layout.itemFrame({0, 0}), QRectF(10, 10, 100, 20)); // centred on a 40-high line
    EXPECT_EQ(layout.itemFrame({0, 1}), QRectF(120, 0, 100, 40));
    EXPECT_EQ(layout.itemFrame({0, 2}), QRectF(10, 50, 100, 30));
    EXPECT_EQ(layout.itemFrame({0, 3}), QRectF(120, 60, 50, 10));
    EXPECT_EQ(layout.sectionFrame(0).height(), 80);
}

// The query answers what a walk over every item answers, for random layouts and
// rectangles, with items of one size and of several.
TEST(CollectionLayout, ItemsInMatchesAWalkOverAllItems)
{
    // A fixed seed makes a failing round and probe repeatable.
    std::mt19937 random(11);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<CollectionSectionSpec> specs;
        const int sections = 1 + static_cast<int>(random() % 6);
        for (int s = 0; s < sections; ++s) {
            CollectionSectionSpec spec =
                grid(static_cast<int>(random() % 60), {uniform(20, 200), uniform(10, 120)},
                     random() % 2 ? uniform(0, 80) : 0,
                     {uniform(0, 30), uniform(0, 30), uniform(0, 30), uniform(0, 40)});
            spec.lineSpacing = uniform(0, 12);
            spec.itemSpacing = uniform(0, 12);
            // Every third round has varied sizes and every fifth is horizontal, so rounds 9, 24
            // and 39 combine both. Counts can be 0, which brings in empty sections.
            if (round % 3 == 0) {
                for (int i = 0; i < spec.itemCount; ++i)
                    spec.itemSizes.emplace_back(uniform(10, 150), uniform(10, 90));
            }
            specs.push_back(spec);
        }
        CollectionLayout layout(round % 5 == 4 ? CollectionLayout::Direction::horizontal
                                               : CollectionLayout::Direction::vertical);
        layout.layout(specs, uniform(150, 1200));
        const QSizeF content = layout.contentSize();
        for (int probe = 0; probe < 30; ++probe) {
            // Rectangles may start up to 50 before the content and reach past its end, so clipping
            // at the borders is covered.
            const QRectF rect(uniform(-50, content.width()), uniform(-50, content.height()),
                              uniform(0.5, 700), uniform(0.5, 700));
            EXPECT_EQ(layout.itemsIn(rect), walk(layout, rect)) << "round " << round << " probe " << probe;
        }
        // A point in an item finds it; a point in no item finds none.
        for (int probe = 0; probe < 30; ++probe) {
            const QPointF point(uniform(0, content.width()), uniform(0, content.height()));
            // An empty rectangle intersects nothing in Qt, so a tiny square around the point
            // gathers candidates, and the exact contains test below decides.
            const std::vector<CollectionIndex> under =
                walk(layout, QRectF(point - QPointF(0.01, 0.01), QSizeF(0.02, 0.02)));
            const std::optional<CollectionIndex> found = layout.itemAt(point);
            const bool inside = std::any_of(under.begin(), under.end(), [&](const CollectionIndex& c) {
                return layout.itemFrame(c).contains(point);
            });
            // Compares only whether an item was found, not which one.
            EXPECT_EQ(found.has_value(), inside);
        }
    }
}

TEST(CollectionLayout, HundredThousandItemsLayOutPerSectionNotPerItem)
{
    CollectionLayout layout;
    layout.layout({grid(100000, {160, 116}, 56), grid(3, {160, 116}, 76)}, 1000);
    const QRectF middle(0, layout.contentSize().height() / 2, 1000, 800);
    const std::vector<CollectionIndex> shown = layout.itemsIn(middle);
    EXPECT_EQ(shown, walk(layout, middle));
    // 944 across holds 5 columns. With lines every 126, a window 800 high meets at most 8 of them,
    // hence 40 items.
    EXPECT_LE(shown.size(), 40u);
}

TEST(CollectionLayout, RunExtentAndRuns)
{
    CollectionLayout layout;
    layout.layout({grid(3, {100, 90}, 56), grid(0, {100, 90}, 32), grid(5, {100, 90}, 0)}, 500);
    EXPECT_EQ(layout.runExtent(0, 0), layout.headerFrame(0).united(layout.itemFrame({0, 2})));
    EXPECT_EQ(layout.runExtent(0, 2), layout.headerFrame(0).united(layout.itemFrame({2, 4})));
    // Without a header the extent starts at the first item. Item 4 is on the second line right
    // below item 0, so joining just these two frames gives a rectangle one column wide.
    EXPECT_EQ(layout.runExtent(2, 2), layout.itemFrame({2, 0}).united(layout.itemFrame({2, 4})));
    EXPECT_TRUE(layout.runExtent(5, 7).isNull());

    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(CollectionLayout::runs({}), Runs{});
    // Each pair holds the first and last position of a run, both inclusive. Only neighbours are
    // joined, so the final 0 forms a run of its own, {6, 6}.
    EXPECT_EQ(CollectionLayout::runs({0, 0, 1, 2, 2, 2, 0}), (Runs{{0, 1}, {2, 2}, {3, 5}, {6, 6}}));
}
