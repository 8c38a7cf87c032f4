/*
 * Lays out a bar of title chips, drags them about and checks the order they end in. Some tests
 * call drag and drop on the bar itself, others send mouse events through dragChip, which brings in
 * the grab offset. The order is read during a drag as well as after it: names() changes while the
 * chip is still held, but the chip goes to its slot only when let go. The last test runs the bar
 * inside a PeekModeView and reads the saved order back.
 */
#include "tests/peek/peek-fixture.h"

#include "tolvane/peek/peek-mode-view.h"
#include "tolvane/peek/reorder-bar.h"
#include "tolvane/peek/styles/lab-variant.h"
#include "tolvane/peek/styles/peek-order.h"
#include "tolvane/platform/ui/segmented-control.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

namespace {

class ReorderBarTest : public PeekTest {
protected:
    /// Sends a left-button mouse event at `x` (in the chip) to `chip`.
    static void mouse(ReorderChip* chip, QEvent::Type type, int x)
    {
        const QPointF at(x, 12);
        // Qt keeps the button that caused an event apart from the buttons held after it. A move
        // has no causing button though the left one is held, and a release names the left one with
        // none held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, chip->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(chip, &event);
    }

    /// Presses `chip` at `grab`, drags it to put its left edge at `x` in the bar, and
    /// releases it there unless `release` is false.
    static void dragChip(ReorderChip* chip, int grab, int x, bool release = true)
    {
        mouse(chip, QEvent::MouseButtonPress, grab);
        // The event position is local to the chip, so the target in the bar is converted: with the
        // chip at x 4, a grab at 10 and a target of 50, the move goes out at 56.
        mouse(chip, QEvent::MouseMove, x - chip->x() + grab);
        if (release)
            mouse(chip, QEvent::MouseButtonRelease, chip->grab());
    }

    /// Each chip sits in its slot: 6 apart, from x 4, 3 from the top.
    static void expectSettled(const ReorderBar& bar)
    {
        int x = 4;
        for (const ReorderChip* chip : bar.chips()) {
            EXPECT_EQ(chip->geometry(), QRect(x, 3, chip->width(), 24)) << chip->title();
            x += chip->width() + 6;
        }
        // x ends one gap past the last chip: widths of 50 and 60 take it from 4 to 60 to 126.
        // Without chips it stays 4, the width of an empty bar.
        EXPECT_EQ(bar.size(), QSize(x, 30));
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(ReorderBarTest, MadeInOrderWithChipsSizedByTheirTitles)
{
    ReorderBar bar({"Zoom Fill", "Columns Drill", "Zoom Fill"});
    EXPECT_EQ(bar.names(), (Names{"Zoom Fill", "Columns Drill", "Zoom Fill"}));
    ASSERT_EQ(bar.chips().size(), 3u);
    // Widths are compared with each other because the pixel width of a text depends on the font.
    EXPECT_GT(bar.chips()[1]->width(), bar.chips()[0]->width());
    EXPECT_EQ(bar.chips()[0]->width(), bar.chips()[2]->width());
    expectSettled(bar);

    ReorderBar empty({});
    EXPECT_EQ(empty.size(), QSize(4, 30));
    EXPECT_TRUE(empty.names().empty());
}

TEST_F(ReorderBarTest, DraggedPastEitherEndStopsAtThatEnd)
{
    ReorderBar bar({"One", "Two", "Three"});
    ReorderChip* two = bar.chips()[1];
    bar.drag(two, 5000);
    // QRect::right() is x + width - 1, hence the 1. The chip stops at the bar's outer edge, 6 past
    // where its slot would end.
    EXPECT_EQ(two->geometry().right() + 1, bar.width());
    EXPECT_EQ(bar.names(), (Names{"One", "Three", "Two"}));
    bar.drag(two, -5000);
    // The left stop is 0, not the first slot's 4; drop() then moves the chip into the slot.
    EXPECT_EQ(two->x(), 0);
    EXPECT_EQ(bar.names(), (Names{"Two", "One", "Three"}));
    bar.drop(two);
    expectSettled(bar);
}

TEST_F(ReorderBarTest, ReordersOnlyWhenTheCentrePassesTheNeighboursCentre)
{
    ReorderBar bar({"Alpha", "Bravo", "Charlie"});
    ReorderChip* alpha = bar.chips()[0];
    ReorderChip* bravo = bar.chips()[1];
    const int bravoCentre = bravo->x() + bravo->width() / 2; // whole: widths may be odd
    // Half the width is rounded up so that the centre does not pass Bravo's: for a width of 51 and
    // a centre of 100, x is 74 and the true centre 99.5. With even widths the two centres
    // coincide, and that must not reorder yet.
    const int justShort = bravoCentre - (alpha->width() + 1) / 2;

    dragChip(alpha, 10, justShort, false);
    EXPECT_EQ(alpha->x(), justShort); // it follows the pointer, less the grab offset
    EXPECT_EQ(bar.names(), (Names{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(bravo->x(), 4 + alpha->width() + 6); // nothing moved aside

    // The chip has moved under the pointer, so 10 would now mean standing still and 13 moves it 3
    // to the right, more than the pixel that rounding can take up.
    mouse(alpha, QEvent::MouseMove, 10 + 3);
    EXPECT_EQ(bar.names(), (Names{"Bravo", "Alpha", "Charlie"}));
    EXPECT_EQ(bravo->x(), 4);             // the neighbour slid into the first slot
    EXPECT_EQ(alpha->x(), justShort + 3); // the dragged chip stays under the pointer
    EXPECT_EQ(bar.chips().back()->x(), 4 + bravo->width() + 6 + alpha->width() + 6);

    mouse(alpha, QEvent::MouseButtonRelease, 10);
    expectSettled(bar);
}

TEST_F(ReorderBarTest, AWideChipHeldAtTheLeftEndGoesFirstPastANarrowOne)
{
    // At x 0 the wide chip's centre still lies right of the narrow chip's: only the end
    // itself puts it first.
    ReorderBar bar({"A", "A much longer title than the first"});
    ReorderChip* wide = bar.chips()[1];
    // With widths of 30 and 200, say, the centres would be at 19 and 100.
    bar.drag(wide, 0);
    EXPECT_EQ(bar.names(), (Names{"A much longer title than the first", "A"}));
    bar.drag(wide, 5000);
    EXPECT_EQ(bar.names(), (Names{"A", "A much longer title than the first"}));
}

TEST_F(ReorderBarTest, ABarWiderThanItsStripScrollsWithTheDraggedChip)
{
    QScrollArea strip;
    strip.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip.resize(150, 30);
    // On the heap because setWidget() hands the bar to the scroll area, which deletes it.
    auto* bar = new ReorderBar({"One", "Two", "Three", "Four", "Five", "Six"});
    strip.setWidget(bar);
    strip.show();
    settle();
    ReorderChip* one = bar->chips()[0];
    bar->drag(one, 5000);
    EXPECT_EQ(bar->names().back(), "One");
    // The bar's right edge meets the viewport's only when the strip is scrolled fully to the
    // right.
    EXPECT_EQ(bar->mapTo(strip.viewport(), QPoint(bar->width(), 0)).x(), strip.viewport()->width());
}

TEST_F(ReorderBarTest, OneChipAndTwinChips)
{
    ReorderBar one({"Conveyor"});
    ReorderChip* chip = one.chips()[0];
    dragChip(chip, 5, 5000, false);
    // The bar is 10 wider than its one chip, so the stop is at x 10, while the slot is at 4.
    EXPECT_EQ(chip->x(), one.width() - chip->width());
    mouse(chip, QEvent::MouseButtonRelease, 5);
    EXPECT_EQ(one.names(), Names{"Conveyor"});
    expectSettled(one);

    // Two chips of the same title move apart: each is its own chip.
    ReorderBar twins({"Zoom Fill", "Conveyor", "Zoom Fill"});
    // Moving the first twin to 0 would leave the order as it was, so the result shows that the
    // third chip was the one moved.
    dragChip(twins.chips()[2], 5, 0);
    EXPECT_EQ(twins.names(), (Names{"Zoom Fill", "Zoom Fill", "Conveyor"}));
    expectSettled(twins);
}

TEST_F(ReorderBarTest, DoneSavesTheDraggedOrderTwinsIncluded)
{
    tree.write(".tolvane/pinned.toml", "");
    tree.write(".tolvane/peek-order.toml", "names = [\"Rail Drill\", \"Zoom Fill\", \"Rail Drill\"]\n");
    PeekModeView view(fileItems(2));
    view.resize(1200, 500);
    view.show();
    settle();

    view.rearrangeEnter();
    auto* bar = qobject_cast<ReorderBar*>(view.reorder());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(view.barScroll()->widget()->isAncestorOf(bar));
    // One chip more than there are styles, because the file lists Rail Drill twice.
    ASSERT_EQ(bar->chips().size(), labVariantTypes().size() + 1);
    dragChip(bar->chips()[1], 5, 0); // Zoom Fill first
    view.doneButton()->click();
    settle();

    const Names saved = peekOrderLoad();
    ASSERT_EQ(saved.size(), labVariantTypes().size() + 1);
    // The styles the file did not list come after the listed ones in default order, which starts
    // with Columns Drill.
    EXPECT_EQ(Names(saved.begin(), saved.begin() + 4),
              (Names{"Zoom Fill", "Rail Drill", "Rail Drill", "Columns Drill"}));
    EXPECT_EQ(view.reorder(), nullptr);
    EXPECT_EQ(view.bar()->segmentLabel(0), QStringLiteral("Zoom Fill"));
    EXPECT_EQ(view.bar()->segmentLabel(2), QStringLiteral("Rail Drill"));
}
