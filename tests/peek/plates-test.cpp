/*
 * Checks the building blocks the peek styles share: tile grids, plates, captions, breadcrumbs,
 * group colours, the pour animation, floor height and alpha. Real widgets are built from items of
 * the fixture or of a temporary tree, then their children are looked up and their geometry, look
 * or click results compared. Grids put tiles where the layout types say, and the pour then moves
 * those same tiles, so the layout numbers come first. Pieces built without a parent belong to the
 * test, the others to their parent widget.
 */
#include "tests/peek/peek-fixture.h"

#include "tolvane/core/pinned-nodes.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-breadcrumb.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QPointer>
#include <QScrollArea>

namespace {

// Leaves out grandchildren, so a tile's own labels are not mistaken for those of the grid. The
// order is that of the parent's child list, which is creation order as long as nothing is raised
// or lowered; the tests index by it.
template <typename T> std::vector<T*> direct(const QWidget* parent)
{
    std::vector<T*> out;
    for (T* child : parent->findChildren<T*>(Qt::FindDirectChildrenOnly))
        out.push_back(child);
    return out;
}

using PeekPlates = PeekTest;

} // namespace

TEST_F(PeekPlates, DrillAndPeekTileGridGeometry)
{
    // Columns are ⌊(width - 10) / 134⌋ but at least one, and each row takes 152 plus 10 once: 400
    // wide gives ⌊390 / 134⌋ = 2, so 5 items fill 3 rows and 466. No items still leave the 10, and
    // a width of 5 still gets a column.
    const struct {
        std::size_t items;
        int width;
        int columns;
        int height;
    } drill[] = {{5, 400, 2, 3 * 152 + 10}, {2, 100, 1, 2 * 152 + 10}, {0, 400, 2, 10}, {1, 5, 1, 162}};
    for (const auto& c : drill) {
        const PeekDrillLayout layout = PeekDrillLayout::of(c.items, c.width);
        EXPECT_EQ(layout.columns, c.columns) << c.width;
        EXPECT_EQ(layout.height, c.height) << c.width;
    }
    // The larger tiles repeat every 144 by 162 from a margin of 12: ⌊588 / 144⌋ = 4 columns, so 9
    // items need 3 rows and 12 + 3 × 162 = 498. Item 5 is row 1, column 1.
    const PeekTileLayout tiles = PeekTileLayout::of(9, 600);
    EXPECT_EQ(tiles.columns, 4);
    EXPECT_EQ(tiles.height, 498);
    EXPECT_EQ(tiles.origin(5), QPoint(12 + 144, 12 + 162));
    EXPECT_EQ(PeekTileLayout::of(0, 600).height, 12);

    // The grids place their tiles by those layouts and ring the selected path.
    const std::vector<LabItem> items = fileItems(5);
    std::unique_ptr<FlippedView> grid(peekDrillGrid(items, 400, items[3].path, {}));
    EXPECT_EQ(grid->size(), QSize(400, 3 * 152 + 10));
    const auto buttons = direct<PeekButton>(grid.get());
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons[3]->geometry(), QRect(10 + 134, 10 + 152, 124, 142));
    EXPECT_EQ(buttons[3]->look().borderWidth, 2.5);
    EXPECT_EQ(buttons[2]->look().borderWidth, 0);

    // Filled by the grid with each item and its tile, in item order, so that callers can reach the
    // tiles later.
    PeekTiles kept;
    std::unique_ptr<FlippedView> tileGrid(peekTileGrid(fileItems(9), 600, kept, {}));
    EXPECT_EQ(tileGrid->height(), 498);
    ASSERT_EQ(kept.size(), 9u);
    EXPECT_EQ(kept[8].second->geometry(), QRect(12, 12 + 2 * 162, 132, 150));
}

TEST_F(PeekPlates, AClickAnywhereOnATileReachesItsPick)
{
    const std::vector<LabItem> items = fileItems(3);
    std::vector<std::string> picked;
    QWidget window;
    window.resize(500, 400);
    FlippedView* grid = peekDrillGrid(
        items, 400, std::nullopt, [&](const LabItem& item) { picked.push_back(item.name); }, &window);
    // Must come before the presses: childAt() finds visible children only.
    window.show();
    const auto buttons = direct<PeekButton>(grid);
    ASSERT_EQ(buttons.size(), 3u);
    // Presses go to the widget under the pointer, as the window system delivers them.
    auto press = [&](PeekButton* tile, QPoint at, Qt::MouseButton button) {
        // Asking the window for the widget at that point proves that neither the caption nor the
        // icon catches the press in place of the tile. The tile's position is relative to the
        // grid, so this relies on the grid lying at the window's origin.
        QWidget* target = window.childAt(tile->geometry().topLeft() + at);
        EXPECT_EQ(target, tile);
        if (target)
            QTest::mousePress(target, button, {}, at);
    };
    // On the caption's name, on the plate's icon, and a right click that is no pick.
    press(buttons[1], QPoint(62, 112), Qt::LeftButton);
    press(buttons[2], QPoint(60, 50), Qt::LeftButton);
    press(buttons[0], QPoint(60, 50), Qt::RightButton);
    EXPECT_EQ(picked, (std::vector<std::string>{"item2", "item3"}));
}

TEST_F(PeekPlates, AFolderPlateShowsItsFirstFourChildrenElseItsPicture)
{
    // Written out of order on purpose. Numbers in names sort by value, so the first four are e1,
    // e2, e3, e9; a plain text sort would put e10 second.
    for (const char* name : {"e10", "e9", "e1", "e2", "e3"})
        tree.write(std::string("full/") + name, "");
    // A folder holding nothing but a dot file counts as having no children to show, and gets its
    // picture like a file does.
    tree.write("hidden/.only", "");
    tree.write("file.txt", "x");

    std::unique_ptr<FlippedView> full(peekPlate(labStat(tree.path("full"), "full"), 100, 2));
    EXPECT_EQ(full->size(), QSize(100, 100));
    EXPECT_DOUBLE_EQ(full->look().radius, 22);
    EXPECT_EQ(full->look().fill, labGroupColor("Folders"));
    const auto grids = direct<PeekIconGrid>(full.get());
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->geometry(), QRect(7, 7, 86, 86));
    EXPECT_EQ(grids[0]->paths(), (std::vector<std::string>{tree.path("full/e1"), tree.path("full/e2"),
                                                           tree.path("full/e3"), tree.path("full/e9")}));
    // The 86 wide grid has two cells a side, 43 each. An icon takes 0.86 of its cell with 0.07
    // left on either side, so the fourth, bottom right, starts at 43 + 3.01.
    EXPECT_NEAR(grids[0]->iconRect(3).width(), 0.86 * 43, 1e-9);
    EXPECT_NEAR(grids[0]->iconRect(3).left(), 43 + 0.07 * 43, 1e-9);

    for (const char* path : {"hidden", "file.txt"}) {
        std::unique_ptr<FlippedView> plate(peekPlate(labStat(tree.path(path), path), 108, 2));
        EXPECT_TRUE(direct<PeekIconGrid>(plate.get()).empty()) << path;
        const auto images = direct<PeekImage>(plate.get());
        ASSERT_EQ(images.size(), 1u) << path;
        EXPECT_EQ(images[0]->geometry(), QRect(14, 14, 80, 80)) << path;
    }
}

TEST_F(PeekPlates, CaptionsFitOnOneLineOrWrapWithoutMeta)
{
    LabItem item = fileItems(1)[0];
    item.bytes = 512;
    QWidget tile;
    // The last two arguments are the caption's top and the tile's width; the labels keep 2 free on
    // each side, hence 120.
    peekCaption(item, &tile, 108, 124);
    auto labels = direct<PeekLabel>(&tile);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->geometry(), QRect(2, 108, 120, 16));
    EXPECT_EQ(labels[0]->toolTip(), QStringLiteral("item1\n512 B"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("512 B"));
    EXPECT_EQ(labels[1]->geometry(), QRect(2, 126, 120, 14));
    EXPECT_TRUE(labels[1]->toolTip().isEmpty());

    item.name = "a rather long name that is far wider than one tile";
    QWidget wide;
    peekCaption(item, &wide, 108, 124);
    labels = direct<PeekLabel>(&wide);
    // A name too long for one line takes over the room of the size line, so only one label is
    // made. The size is then found in the tooltip alone, along with the uncut name.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->geometry(), QRect(2, 107, 120, 32));
    EXPECT_EQ(labels[0]->maxLines(), 2);
    EXPECT_EQ(labels[0]->textFont().pixelSize(), 11);
    EXPECT_EQ(labels[0]->shownLines().size(), 2);
    EXPECT_TRUE(labels[0]->shownLines()[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(labels[0]->toolTip(), QString::fromStdString(item.name) + QStringLiteral("\n512 B"));
}

TEST_F(PeekPlates, BreadcrumbCrumbsSeparatorsAndJumps)
{
    std::vector<int> jumps;
    std::unique_ptr<FlippedView> one(
        peekBreadcrumb({QStringLiteral("Top")}, 300, [&](int i) { jumps.push_back(i); }));
    EXPECT_EQ(one->size(), QSize(300, 30));
    ASSERT_EQ(direct<PeekButton>(one.get()).size(), 1u);
    EXPECT_TRUE(direct<PeekLabel>(one.get()).empty());
    // A lone crumb is also the current one and wears the accent colour; an earlier crumb in a
    // longer trail is plain white.
    EXPECT_EQ(direct<PeekButton>(one.get())[0]->look().fill, uiAccentColor());

    std::unique_ptr<FlippedView> three(
        peekBreadcrumb({QStringLiteral("Top"), QStringLiteral("a"), QStringLiteral("b")}, 300,
                       [&](int i) { jumps.push_back(i); }));
    const auto crumbs = direct<PeekButton>(three.get());
    ASSERT_EQ(crumbs.size(), 3u);
    EXPECT_EQ(direct<PeekLabel>(three.get()).size(), 2u);
    EXPECT_EQ(crumbs[0]->x(), 12);
    // QRect::right() is the last pixel inside, so 1 is added to get the edge; the 20 after it make
    // room for the separator.
    EXPECT_EQ(crumbs[1]->x(), crumbs[0]->geometry().right() + 1 + 4 + 16);
    EXPECT_EQ(crumbs[0]->look().fill, labWhite(0.92));
    // Called directly, so no window or event is needed. The jump receives the crumb's own index in
    // the trail.
    crumbs[1]->onClick();
    EXPECT_EQ(jumps, std::vector<int>{1});
}

TEST_F(PeekPlates, GroupColoursFromKindsThenFavoritesSectionsElseGrey)
{
    tree.mkdir("a");
    tree.write(".tolvane/pinned.toml", "[[section]]\ntitle = \"Other\"\ncolor = 0.3\npaths = [\"~/a\"]\n"
                                       "[[section]]\ntitle = \"Mine\"\ncolor = 0.7\npaths = [\"~/a\"]\n");
    // Has to follow the write above, as the colours below depend on the sections in that file.
    pinnedNodes();
    EXPECT_EQ(labGroupColor("Drives"), labHueColor(0.08, 0.18, 0.98));
    EXPECT_EQ(labGroupColor("Other"), labHueColor(0.3, 0.18, 0.98)); // a kind group without a hue
    EXPECT_EQ(labGroupColor("Mine"), labHueColor(0.7, 0.18, 0.98));
    // Section titles match by case, so this finds neither a kind nor a section and falls back to
    // grey.
    EXPECT_EQ(labGroupColor("mine"), labWhite(0.92));
}

TEST_F(PeekPlates, PourDelaysAreCappedAtTwentyFourSteps)
{
    EXPECT_DOUBLE_EQ(peekPourDelay(0), 0);
    EXPECT_DOUBLE_EQ(peekPourDelay(1), 0.012);
    EXPECT_NEAR(peekPourDelay(24), 0.288, 1e-12);
    // 24 × 0.012 = 0.288 is the longest wait, however many views there are.
    EXPECT_NEAR(peekPourDelay(29), 0.288, 1e-12); // the 30th view waits as long as the 25th
    labSetSlow(true);
    // Slow mode stretches delays and durations alike by six: 0.288 × 6 = 1.728 and 0.42 × 6 =
    // 2.52.
    EXPECT_NEAR(peekPourDelay(29), 1.728, 1e-12);
    EXPECT_NEAR(labDuration(0.42), 2.52, 1e-12);
}

TEST_F(PeekPlates, PouredViewsEndWhereTheyWereAndFadedIn)
{
    QWidget parent;
    PeekTiles kept;
    FlippedView* grid = peekTileGrid(fileItems(30), 600, kept, {}, &parent);
    std::vector<QWidget*> views;
    for (const auto& [item, tile] : kept)
        views.push_back(tile);
    // Taken before the pour, which moves the views at once.
    const QRect last = views.back()->geometry();
    peekPour(views, QRect(100, 100, 40, 40));
    // A view starts centred on the source rectangle. The integer rectangle spans 100 to 139, so
    // its centre rounds down to 119.
    EXPECT_EQ(views.back()->geometry().center(), QPoint(119, 119));
    EXPECT_EQ(kept.back().second->alpha(), 0);
    settle();
    EXPECT_EQ(views.back()->geometry(), last);
    EXPECT_EQ(kept.back().second->alpha(), 1);
    EXPECT_EQ(kept.back().second->effectiveAlpha(), 1);
    (void)grid;
}

TEST_F(PeekPlates, AGridDiscardedWithPoursAndThumbnailsPendingIsSkipped)
{
    tree.write("pic.png", "not really an image");
    // With real time the later tiles are still waiting when the parent is deleted; the longest
    // delay is 0.288 s.
    uiAnim::setTimeScale(1); // the pour waits for real
    auto* parent = new QWidget;
    parent->resize(600, 600);
    PeekTiles kept;
    std::vector<LabItem> items = fileItems(30);
    items.push_back(labStat(tree.path("pic.png"), "pic.png"));
    peekTileGrid(items, 600, kept, {}, parent);
    parent->show();
    std::vector<QWidget*> views;
    for (const auto& [item, tile] : kept)
        views.push_back(tile);
    peekPour(views, QRect(0, 0, 10, 10));
    // Also asks for a picture of pic.png, whose content is no image, so a request that cannot
    // succeed is pending too.
    for (PeekImage* image : parent->findChildren<PeekImage*>())
        image->requestThumbnail();
    QPointer<QWidget> watched = parent;
    delete parent;
    // Running the event loop is the real check: whatever was pending gets its turn with the
    // widgets gone and must not touch them. The raw pointers in views dangle from here on.
    QTest::qWait(500); // every pour delay and animation would have run by now
    EXPECT_TRUE(watched.isNull());
    // The kept tiles are guarded pointers, so a list that outlives its grid reads null.
    EXPECT_TRUE(kept.front().second.isNull());
}

TEST_F(PeekPlates, FloorHeightFromTheEnclosingScrollAreaAndTheCap)
{
    // The cap is not tied to a view, so each step sets it explicitly; the largest double means no
    // cap.
    labSetVisibleHeightCap(std::numeric_limits<double>::max());
    FlippedView loose;
    EXPECT_EQ(labFloorHeight(&loose), 740);

    QScrollArea area;
    area.resize(400, 520);
    auto* document = new FlippedView(QRect(0, 0, 380, 900));
    auto* styleView = new FlippedView(QRect(0, 42, 300, 300), document);
    area.setWidget(document);
    area.show();
    // Read from the viewport, since a frame may make it smaller than the 520 of the area. The
    // view's offset of 42 in the document is not subtracted.
    const double visible = area.viewport()->height();
    EXPECT_EQ(labFloorHeight(styleView), visible);
    labSetVisibleHeightCap(460);
    EXPECT_EQ(labFloorHeight(styleView), 460);
    area.resize(400, 90); // a viewport of 100 or less counts as none
    // This alone would also hold with the old viewport, as the cap wins either way; lifting the
    // cap below shows that the height fell back to 740.
    EXPECT_EQ(labFloorHeight(styleView), 460);
    labSetVisibleHeightCap(std::numeric_limits<double>::max());
    EXPECT_EQ(labFloorHeight(styleView), 740);
}

TEST_F(PeekPlates, AlphaFadesThePeekViewsInside)
{
    FlippedView outer;
    auto* middle = new FlippedView(&outer);
    auto* inner = new PeekLabel(QStringLiteral("x"), QRect(0, 0, 10, 10), middle);
    outer.setAlpha(0.5);
    middle->setAlpha(0.5);
    // The label's own alpha is 1, so its effective alpha is the product of its ancestors': 0.5 ×
    // 0.5. Raising the outer one to 1 leaves the middle's 0.5.
    EXPECT_DOUBLE_EQ(inner->effectiveAlpha(), 0.25);
    labAnimate(0.3, {labAlphaStep(&outer, 1)});
    EXPECT_DOUBLE_EQ(inner->effectiveAlpha(), 0.5);
}
