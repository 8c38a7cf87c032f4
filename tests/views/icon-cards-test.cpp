/*
 * Tests the icon view of the computer root, whose cards show their items as a collapsed strip,
 * list rows or breakdown tiles. A strip is one cell of the outer view that holds a collection view
 * of its own, so wheel turns, arrow keys and selection have to pass between the two. Files and
 * card settings are written before a view is built, and pending layouts are run before any cell is
 * looked up. The last test changes a card through a separate process and waits for the open
 * windows to follow.
 */
#include "tolvane/views/drive-breakdown-cell.h"
#include "tolvane/views/icon-card-header.h"
#include "tolvane/views/icon-cell.h"
#include "tolvane/views/icon-strip-cell.h"
#include "tolvane/views/icon-view-builder.h"
#include "tolvane/views/list-row-cell.h"
#include "tolvane/views/tolvane-collection-view.h"

#include "tests/support/gui-test.h"
#include "tolvane/core/computer-root.h"
#include "tolvane/shell/cards-changed.h"
#include "tolvane/views/cards/card-config.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

namespace {

/// The realised cells of `view` that are of type `Cell`.
template <typename Cell> std::vector<Cell*> cellsOf(const CollectionView& view)
{
    // Only the cells that `view` itself has realised are searched: the tiles inside a strip belong
    // to its inner view and must be asked for there.
    std::vector<Cell*> cells;
    for (CollectionCell* cell : view.visibleCells())
        if (auto* typed = qobject_cast<Cell*>(cell))
            cells.push_back(typed);
    return cells;
}

/// Turns the wheel over the middle of `target` by `pixels`.
void wheel(QWidget* target, QPoint pixels)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // Negative amounts move towards the end, so {-10, -30} turns mainly down and {-30, -10} mainly
    // right.
    QWheelEvent event(at, target->mapToGlobal(at), pixels, pixels * 4, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

TolvaneCollectionView* iconViewOf(const TolvaneWindow& pane)
{
    // Limited to direct children, so that a collection view nested inside a card is not taken for
    // the window's icon view.
    return pane.contentBox()->findChild<TolvaneCollectionView*>(QString(), Qt::FindDirectChildrenOnly);
}

void openMenu(CollectionView& view, const QRect& frame)
{
    const QPoint at = frame.center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view.viewport(), &event);
}

/// The titles of the visible menu among `view`'s children, which is then closed.
std::vector<std::string> shownMenu(const QWidget& view)
{
    std::vector<std::string> titles;
    for (QMenu* menu : view.findChildren<QMenu*>())
        if (menu->isVisible()) {
            // The titles are copied before the menu closes, as closing it may let its actions go.
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    titles.push_back(action->text().toStdString());
            menu->close();
        }
    return titles;
}

} // namespace

class IconCards : public GuiTest {
protected:
    /// The icon view of the computer root, shown at `size`.
    static std::unique_ptr<TolvaneCollectionView> rootView(QSize size)
    {
        // The caller owns the view. Without the settle below, the cells might not be laid out yet,
        // and their frames would mean nothing.
        std::unique_ptr<TolvaneCollectionView> view(IconViewBuilder::build(ComputerRoot::build()));
        view->resize(size);
        view->show();
        settle();
        return view;
    }
};

TEST_F(IconCards, ACollapsedCardIsOneStripThatRealisesOnlyItsVisibleTilesAndRoutesTheWheel)
{
    for (int i = 0; i < 300; ++i)
        tree.write("Downloads/file-" + std::to_string(1000 + i) + ".txt", "x");
    const auto view = rootView(QSize(700, 260));
    const std::vector<IconStripCell*> strips = cellsOf<IconStripCell>(*view);
    ASSERT_EQ(strips.size(), 1u);
    CollectionView* inner = strips[0]->inner();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(strips[0]->nodes().size(), 300u);
    EXPECT_GT(inner->visibleCells().size(), 0u);
    // 300 files but fewer than 10 cells: the strip creates tiles for what is in sight, not for
    // every node.
    EXPECT_LT(inner->visibleCells().size(), 10u);
    EXPECT_EQ(inner->parentWidget(), view->viewport());

    // A mostly vertical turn scrolls the icon view, any other the strip.
    QScrollBar* outer = view->verticalScrollBar();
    QScrollBar* across = inner->horizontalScrollBar();
    ASSERT_GT(outer->maximum(), 0);
    ASSERT_GT(across->maximum(), 0);
    struct Case {
        QPoint pixels;
        // True when the outer view should scroll. An even turn such as {-20, -20} is not mostly
        // vertical, so it goes to the strip.
        bool outerMoves;
    } const cases[] = {{{-10, -30}, true}, {{-30, -10}, false}, {{-20, -20}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.x() << "," << c.pixels.y());
        // Both bars go back to 0 in each round, so any value above 0 afterwards comes from this
        // turn alone.
        outer->setValue(0);
        across->setValue(0);
        wheel(inner->viewport(), c.pixels);
        EXPECT_EQ(outer->value() > 0, c.outerMoves);
        EXPECT_EQ(across->value() > 0, !c.outerMoves);
    }
}

TEST_F(IconCards, UpFromADriveOntoACollapsedCardSelectsItsTileNearestAcrossInView)
{
    const auto leftmostDrive = [](const CollectionView& view) {
        IconCell* found = nullptr;
        for (IconCell* cell : cellsOf<IconCell>(view))
            if (found == nullptr || cell->frame().left() < found->frame().left())
                found = cell;
        return found;
    };
    // An empty rectangle counts as out of view, so a cell that was never laid out cannot pass.
    const auto inside = [](const QWidget& area, const QRect& rect) {
        return !rect.isEmpty() && area.rect().contains(rect);
    };

    // An empty Downloads folder: its strip holds nothing to select, the drive stays.
    tree.mkdir("Downloads");
    {
        // The block ends this view before the files are written; the view built after it starts
        // afresh with a filled strip.
        const auto view = rootView(QSize(700, 400));
        IconCell* drive = leftmostDrive(*view);
        ASSERT_NE(drive, nullptr);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, drive->frame().center());
        const QModelIndex selected = view->selectedItem();
        ASSERT_TRUE(selected.isValid());
        QTest::keyClick(view.get(), Qt::Key_Up);
        EXPECT_EQ(view->selectedItem(), selected);
    }

    for (int i = 0; i < 40; ++i)
        tree.write("Downloads/file-" + std::to_string(1000 + i) + ".txt", "x");
    const auto view = rootView(QSize(700, 400));
    const std::vector<IconStripCell*> strips = cellsOf<IconStripCell>(*view);
    ASSERT_EQ(strips.size(), 1u);
    CollectionView* inner = strips[0]->inner();
    IconCell* drive = leftmostDrive(*view);
    ASSERT_NE(drive, nullptr);
    const int across = drive->frame().center().x();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, drive->frame().center());
    ASSERT_TRUE(view->selectedItem().isValid());

    QTest::keyClick(view.get(), Qt::Key_Up);
    // One selection is shared between the two views: when a tile of the strip takes it, the outer
    // view must give its own up.
    EXPECT_FALSE(view->selectedItem().isValid());
    const QModelIndex tile = inner->selectedItem();
    ASSERT_TRUE(tile.isValid());
    auto* cell = qobject_cast<IconCell*>(inner->cellAt(tile));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_TRUE(inner->hasFocus());
    // Both levels are checked, since a tile may be in sight within its strip while the strip
    // itself is scrolled out of the icon view.
    EXPECT_TRUE(inside(*inner->viewport(), cell->frame()));
    EXPECT_TRUE(inside(*view->viewport(), strips[0]->frame()));
    // No other tile of the strip stands nearer the drive across.
    const int x = inner->mapTo(view->viewport(), cell->frame().center()).x();
    // Tile frames are in the strip's coordinates and the drive's in the outer view's, so the tiles
    // are mapped before the distances are compared. A tie is allowed.
    for (IconCell* other : cellsOf<IconCell>(*inner))
        EXPECT_LE(std::abs(x - across),
                  std::abs(inner->mapTo(view->viewport(), other->frame().center()).x() - across));

    // Right goes on inside the strip, past its first screen, which follows.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(inner, Qt::Key_Right);
    // Fewer than 10 tiles were realised at this width in the test above, so 12 steps leave the
    // first screen, and 40 files leave room for them.
    EXPECT_EQ(inner->selectedItem().row(), tile.row() + 12);
    EXPECT_GT(inner->horizontalScrollBar()->value(), 0);
    ASSERT_NE(inner->cellAt(inner->selectedItem()), nullptr);
    EXPECT_TRUE(inside(*inner->viewport(), inner->cellAt(inner->selectedItem())->frame()));

    // Down leaves the strip for the drives below.
    QTest::keyClick(inner, Qt::Key_Down);
    EXPECT_FALSE(inner->selectedItem().isValid());
    ASSERT_TRUE(view->selectedItem().isValid());
    // The type of the cell shows that the selection landed on a drive, not on the strip as a
    // whole.
    EXPECT_NE(qobject_cast<IconCell*>(view->cellAt(view->selectedItem())), nullptr);
    EXPECT_TRUE(inside(*view->viewport(), view->visualRect(view->selectedItem())));
}

TEST_F(IconCards, RowsAndTilesShowTheirItemMenuWithoutChangingTheSelection)
{
    tree.write("Downloads/a.txt", "12345");
    tree.write("Downloads/b.txt", "1");
    CardConfig files = CardConfig::defaults("files");
    // Expanded and set to "list", the card gives one row cell per file in the outer view instead
    // of a strip, so the two files make two rows.
    files.collapsed = false;
    files.layout = "list";
    cardConfigSave("downloads", files);
    CardConfig drives = CardConfig::defaults("drives");
    drives.layout = "breakdown";
    cardConfigSave("drives", drives);
    const auto view = rootView(QSize(900, 700));

    const std::vector<ListRowCell*> rows = cellsOf<ListRowCell>(*view);
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<DriveBreakdownCell*> tiles = cellsOf<DriveBreakdownCell>(*view);
    ASSERT_FALSE(tiles.empty());
    // Covers one cell of each kind, neither of them selected. The selection is put back on the
    // first row each time, so a menu that moved it would be noticed.
    for (CollectionCell* cell :
         {static_cast<CollectionCell*>(rows[1]), static_cast<CollectionCell*>(tiles[0])}) {
        view->selectExactly(rows[0]->index());
        openMenu(*view, cell->frame());
        const std::vector<std::string> menu = shownMenu(*view);
        EXPECT_FALSE(menu.empty());
        EXPECT_EQ(menu.front(), "Open");
        EXPECT_EQ(view->selectedItem(), rows[0]->index());
    }
}

TEST_F(IconCards, ACardCommandFromATerminalChangesEveryOpenWindow)
{
    tree.write("Downloads/sub/data.bin", std::string(3000, 'z'));
    tree.write("Downloads/notes.txt", "1");
    CardConfig files = CardConfig::defaults("files");
    files.collapsed = false;
    cardConfigSave("downloads", files);
    // The observer and the hooks must be in place before the command runs, or nothing in this
    // process would react to it.
    cardsChangedObserve();
    cardMenuHooksInstall();
    std::vector<TolvaneWindowPtr> windows;
    for (int i = 0; i < 2; ++i) {
        windows.push_back(TolvaneWindow::openWindow(ComputerRoot::build(), true));
        windows.back()->switchMode(ViewMode::icon);
    }
    settle();
    for (const TolvaneWindowPtr& window : windows) {
        ASSERT_NE(iconViewOf(*window), nullptr);
        // No list rows exist beforehand, so the ones found later must come from the command.
        EXPECT_TRUE(cellsOf<ListRowCell>(*iconViewOf(*window)).empty());
    }

    // This blocks until the child has exited, and no event loop runs here meanwhile; the windows
    // can only react during the wait that follows.
    runTolvane({"card", "downloads", "set", "layout", "list"});
    const auto listed = [&] {
        for (const TolvaneWindowPtr& window : windows) {
            // The view is looked up anew on each pass because a refresh may replace it; a missing
            // one just means not yet. The two rows expected are "sub" and "notes.txt".
            const TolvaneCollectionView* view = iconViewOf(*window);
            if (view == nullptr || cellsOf<ListRowCell>(*view).size() != 2)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(GUI_WAIT_FOR(listed(), 5000));

    // The folder's row shows "…" until its size is known, then the refresh fills it in.
    const auto folderRow = [&] {
        for (ListRowCell* row : cellsOf<ListRowCell>(*iconViewOf(*windows[0])))
            if (row->name() == QStringLiteral("sub"))
                return row;
        // The cast gives both returns the same type, which the deduced return type of the lambda
        // requires.
        return static_cast<ListRowCell*>(nullptr);
    };
    ASSERT_NE(folderRow(), nullptr);
    // 3000 bytes / 1024 = 2.93, shown as "2.9 KB". The row is searched for again on each poll, as
    // the refresh may rebuild the cells.
    EXPECT_TRUE(
        GUI_WAIT_FOR(folderRow() != nullptr && folderRow()->size() == QStringLiteral("2.9 KB"), 5000));
}
