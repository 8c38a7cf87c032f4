/*
 * Drives two styles that open folders on top of the tiles: a cascade of popovers and a single
 * panel that zooms out of its tile. A test puts the view in a shown window, presses tiles by name
 * and reads back the titles, geometry and number of open pieces. Both styles forget a piece as
 * soon as it closes, while its widget may last a little longer, so settle() comes before any count
 * of live widgets.
 */
#include "tests/peek/peek-style-test.h"

#include "tolvane/peek/popover-chain-view.h"
#include "tolvane/peek/zoom-canvas.h"
#include "tolvane/peek/zoom-panel.h"
#include "tolvane/platform/ui/ui-discard.h"
#include "tolvane/platform/ui/ui-popover.h"

#include <QApplication>
#include <QScrollArea>

namespace {

// Keeps the small tree of its base and adds ways to read what is open.
class PopoverZoomTest : public StyleViewTest {
protected:
    /// A shown window of `size` holding `view` at its origin.
    std::unique_ptr<QWidget> windowWith(QWidget* view, QSize size)
    {
        // The window becomes the owner of the view, so the caller must hold on to the result for
        // as long as it uses the view.
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        view->setParent(window.get());
        view->move(0, 0);
        window->show();
        settle();
        return window;
    }

    static std::vector<std::string> popTitles(const PopoverChainView& view)
    {
        std::vector<std::string> out;
        // The view holds guarded pointers; a popover deleted behind its back shows up as <gone>
        // rather than crashing the test.
        for (const auto& pop : view.pops())
            out.push_back(pop ? titleOf(pop->content()) : "<gone>");
        return out;
    }

    static int livePopovers()
    {
        int count = 0;
        // Searches the whole application rather than one window, so a closed popover that was
        // never deleted is counted wherever it hangs.
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<UiPopover*>(w))
                ++count;
        return count;
    }

    /// The text of the panel's Back button and its title.
    static std::vector<std::string> panelTexts(const ZoomPanel& panel)
    {
        // Needs a body with at least one button: the first is Back or Close, and its label is read
        // like a title.
        const auto buttons = directChildren<PeekButton>(panel.body());
        return {titleOf(buttons.front()), titleOf(panel.body())};
    }
};

} // namespace

TEST_F(PopoverZoomTest, PopoversCascadeCloseFromALevelAndGoWithTheirView)
{
    auto* view = new PopoverChainView(top(), 600);
    EXPECT_EQ(view->height(), 740);
    EXPECT_EQ(view->tiles()[1].second->pos(), QPoint(144, 10)); // 4 to a row: ⌊590 / 134⌋
    const auto window = windowWith(view, QSize(1400, 900));

    // A file opens nothing; only folders start or extend the chain.
    ASSERT_TRUE(clickTile(view, "top.txt"));
    EXPECT_TRUE(view->pops().empty());
    // The index in pops() is the depth: each press looks for its tile in the popover opened just
    // before, so the order of these three lines matters.
    ASSERT_TRUE(clickTile(view, "a"));
    ASSERT_TRUE(clickTile(view->pops()[0]->content(), "b"));
    ASSERT_TRUE(clickTile(view->pops()[1]->content(), "c"));
    EXPECT_EQ(popTitles(*view),
              (std::vector<std::string>{"a  ·  3 items", "b  ·  1 items", "c  ·  1 items"}));
    // Beside its tile, to the right; panels of the window, not windows of their own.
    const QWidget* aTile = tileNamed(view, "a");
    EXPECT_EQ(view->pops()[0]->x(), aTile->mapTo(window.get(), QPoint(aTile->width(), 0)).x());
    EXPECT_EQ(view->pops()[0]->parentWidget(), window.get());
    EXPECT_EQ(view->pops()[0]->content()->size(), QSize(420, 340));

    // A folder in the level-1 popover closes the deeper ones and opens its own.
    ASSERT_TRUE(clickTile(view->pops()[0]->content(), "x"));
    EXPECT_EQ(popTitles(*view), (std::vector<std::string>{"a  ·  3 items", "x  ·  0 items"}));
    // The popovers of b and c have left the list already; this gives their widgets time to go,
    // leaving those of a and x.
    settle();
    EXPECT_EQ(livePopovers(), 2);

    // Another level-0 folder starts a new chain; the background closes everything.
    ASSERT_TRUE(clickTile(view, "z"));
    EXPECT_EQ(popTitles(*view), (std::vector<std::string>{"z  ·  0 items"}));
    // Below the single row of three tiles and right of the last column, so the press lands on the
    // view itself.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(590, 700));
    EXPECT_TRUE(view->pops().empty());

    ASSERT_TRUE(clickTile(view, "a"));
    ASSERT_TRUE(clickTile(view->pops()[0]->content(), "b"));
    // The popovers are children of the window, not of the view, so Qt would not delete them along
    // with it; the view has to take them down. It must not be used after this.
    uiDiscard(view); // a render replaces the view
    settle();
    EXPECT_EQ(livePopovers(), 0);
    EXPECT_EQ(window->findChildren<UiPopover*>().size(), 0);
}

TEST_F(PopoverZoomTest, PopoverContentScrollsThirtyChildren)
{
    for (int i = 0; i < 30; ++i)
        tree.mkdir("top/z/d" + std::to_string(i));
    FlippedView* content = popoverChainContent(at("z"), {});
    EXPECT_EQ(titleOf(content), "z  ·  30 items");
    auto* area = content->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->geometry(), QRect(8, 34, 404, 300));
    // The grid is as wide as the scroll area: ⌊(404 - 10) / 134⌋ = 2 columns, hence 15 rows for 30
    // folders.
    EXPECT_EQ(area->widget()->size(), QSize(404, 15 * 152 + 10));
    // Built without a parent, so the test owns it.
    delete content;
}

TEST_F(PopoverZoomTest, ZoomOpenSpringsAPanelDrillsAndClosesBack)
{
    auto* canvas = new ZoomCanvas(top(), 800);
    EXPECT_EQ(canvas->height(), 760);
    const auto window = windowWith(canvas, QSize(800, 600));
    ASSERT_TRUE(clickTile(canvas, "top.txt"));
    EXPECT_EQ(canvas->panel(), nullptr);

    ASSERT_TRUE(clickTile(canvas, "a"));
    ZoomPanel* panel = canvas->panel();
    ASSERT_NE(panel, nullptr);
    // Margins of 40 at the sides and 30 above and below, taken from the 800 × 600 that is visible
    // and not from the canvas height of 760.
    EXPECT_EQ(panel->geometry(), QRect(40, 30, 720, 540));
    EXPECT_EQ(canvas->shade()->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(canvas->shade()->alpha(), 1);
    // The panel grows out of an area inside the tile, 12 in from its sides and 20 from its top and
    // bottom, and not out of the full tile.
    EXPECT_EQ(canvas->origin(), tileNamed(canvas, "a")->geometry().adjusted(12, 20, -12, -20));
    auto* area = panel->body()->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->geometry(), QRect(8, 46, 704, 488));
    EXPECT_EQ(area->widget()->findChild<PeekButton*>(QString(), Qt::FindDirectChildrenOnly)->pos(),
              QPoint(12, 12));
    EXPECT_EQ(PeekTileLayout::of(3, 704).columns, 4);
    EXPECT_EQ(panelTexts(*panel), (std::vector<std::string>{"\u2715 Close", "a"}));

    // Ignored like on the canvas: the trail checked below has no trace of the file.
    ASSERT_TRUE(clickTile(panel, "file.txt"));
    ASSERT_TRUE(clickTile(panel, "b"));
    ASSERT_TRUE(clickTile(panel, "c"));
    EXPECT_EQ(panelTexts(*panel), (std::vector<std::string>{"\u2039 Back", "a  \u203A  b  \u203A  c"}));
    // Back drops one level only, and the same panel goes on showing the rest. The button is looked
    // up anew, as its text changes with the depth.
    QTest::mousePress(directChildren<PeekButton>(panel->body()).front(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panelTexts(*panel), (std::vector<std::string>{"\u2039 Back", "a  \u203A  b"}));

    canvas->open(at("z"), QRect()); // open → open is impossible
    EXPECT_EQ(canvas->panel(), panel);
    QTest::mousePress(canvas->shade(), Qt::LeftButton, {}, QPoint(5, 5));
    // Both read null straight after the press, though the panel's widget may still be shrinking;
    // it is gone from the canvas only after settle().
    EXPECT_EQ(canvas->panel(), nullptr);
    EXPECT_EQ(canvas->shade(), nullptr);
    settle();
    EXPECT_TRUE(canvas->findChildren<ZoomPanel*>().isEmpty());

    // Close at the first level shrinks it back as well.
    ASSERT_TRUE(clickTile(canvas, "z"));
    ASSERT_NE(canvas->panel(), nullptr);
    QTest::mousePress(directChildren<PeekButton>(canvas->panel()->body()).front(), Qt::LeftButton, {},
                      QPoint(5, 5));
    EXPECT_EQ(canvas->panel(), nullptr);
}

TEST_F(PopoverZoomTest, ATinyVisibleAreaGivesAnEmptyPanelNotANegativeOne)
{
    auto* canvas = new ZoomCanvas(top(), 800);
    const auto window = windowWith(canvas, QSize(60, 40));
    canvas->open(at("a"), tileNamed(canvas, "a")->geometry());
    ASSERT_NE(canvas->panel(), nullptr);
    // The margins alone exceed the window: 60 - 80 and 40 - 60 are negative and are held at zero.
    // The panel still exists, just empty.
    EXPECT_EQ(canvas->panel()->full(), QSize(0, 0));
    EXPECT_EQ(canvas->panel()->size(), QSize(0, 0));
}
