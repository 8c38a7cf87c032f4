/*
 * Drives a collection view with simulated clicks, keys, wheel turns and context-menu events, then
 * checks its selection, scroll position, focus and the cells it has realised. Source is both the
 * model's owner and the delegate: the view asks it for each section's measurements, then for cells
 * and headers, which Source takes back out of the view by the names registered on it. A strip cell
 * nests a second view that shares the same Source but shows another model, so delegate calls from
 * both views end up in one object. Fixture joins these parts and waits for the window to be
 * exposed before a test reads any geometry.
 */
#include "tolvane/platform/ui/collection-view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// A painted tile that counts how many were made.
class TileCell final : public CollectionCell {
public:
    // The counter goes up only on construction, so handing out an existing cell again leaves it
    // alone. That is what lets a test tell reuse from creation.
    explicit TileCell(int* made) { ++*made; }
    void paint(QPainter& painter, const QRect& rect) const override
    {
        painter.fillRect(rect, isSelected() ? Qt::blue : Qt::gray);
    }
    // The row goes into the object name so that a test can read back which item's menu opened: row
    // 3 gives "item 3".
    QMenu* contextMenu(QWidget* parent) override
    {
        auto* menu = new QMenu(parent);
        menu->setObjectName(QStringLiteral("item %1").arg(index().row()));
        return menu;
    }
    void activated(Qt::KeyboardModifiers modifiers) override { lastModifiers = modifiers; }
    Qt::KeyboardModifiers lastModifiers;
};

// A cell that holds a horizontal collection view of its own, as a strip does.
class StripCell final : public CollectionCell {
public:
    StripCell(QAbstractItemModel* model, CollectionViewDelegate* delegate, int* made)
        : m_inner(new CollectionView(CollectionView::Direction::horizontal))
    {
        // The tiles inside the strip add to the same counter as those of the outer view, so a
        // total covers both.
        m_inner->registerCell(QStringLiteral("tile"), [made] { return new TileCell(made); });
        m_inner->setCollectionDelegate(delegate);
        m_inner->setModel(model);
    }
    // The cell owns the inner view and must go before any widget that parents it. Qt deletes
    // children with their parent, while a child deleted first takes itself off the parent's list.
    ~StripCell() override { delete m_inner; }
    QWidget* widget() const override { return m_inner; }
    CollectionView* inner() const { return m_inner; }

private:
    CollectionView* m_inner;
};

// Sections of 100 × 80 tiles under 30-high headers, as many as `counts` gives; a count
// below 0 makes the section one item named "strip", a strip of 40 tiles.
class Source final : public QObject, public CollectionViewDelegate {
public:
    explicit Source(const std::vector<int>& counts = {200, -1, 200})
    {
        for (std::size_t s = 0; s < counts.size(); ++s) {
            auto* section = new QStandardItem(QStringLiteral("section %1").arg(s));
            // The two conditions cover three kinds of count: 200 appends 200 numbered items, -1 is
            // raised to 1 by the max and appends the single "strip" item, and 0 is also raised to
            // 1 but stopped by the second test, leaving the section empty.
            for (int i = 0; i < std::max(counts[s], 1) && counts[s] != 0; ++i)
                section->appendRow(
                    new QStandardItem(counts[s] < 0 ? QStringLiteral("strip") : QString::number(i)));
            model.appendRow(section);
        }
        // The strip's items hang under one top-level row because the view reads every model as
        // sections with items below them.
        auto* row = new QStandardItem(QStringLiteral("strip items"));
        for (int i = 0; i < 40; ++i)
            row->appendRow(new QStandardItem(QString::number(i)));
        stripModel.appendRow(row);
    }

    CollectionSectionSpec sectionSpec(const CollectionView& view, int section) const override
    {
        CollectionSectionSpec spec;
        // Both views call this delegate, and the model pointer tells them apart. The strip has to
        // return before the lookup below, because its section number refers to stripModel and not
        // to model. It keeps the default header and insets.
        if (view.model() == &stripModel) {
            spec.itemSize = {100, 80};
            return spec;
        }
        // An empty section has no first child, so the null check must come before the text is
        // read. Such a section gets the tile measurements.
        const QStandardItem* first = model.item(section)->child(0);
        const bool strip = first != nullptr && first->text() == QStringLiteral("strip");
        // The 20 taken off is the left and right inset of 10 each, so the strip fills the line: in
        // a 540-wide view it is 520 wide.
        spec.itemSize = strip ? QSizeF(view.layoutExtent() - 20, 90) : QSizeF(100, 80);
        spec.headerHeight = 30;
        spec.insets = {10, 4, 10, 20};
        return spec;
    }
    CollectionCell* cellFor(CollectionView& view, const QModelIndex& index) override
    {
        // The item's text picks the cell kind. Items of stripModel are all numbers, so the nested
        // view gets tiles and never another strip.
        if (index.data().toString() == QStringLiteral("strip"))
            return view.dequeueCell(QStringLiteral("strip"));
        return view.dequeueCell(QStringLiteral("tile"));
    }
    QWidget* headerFor(CollectionView& view, int section) override
    {
        // The cast holds only while every "title" factory in these tests makes a QLabel. The text
        // is set on each call because a header taken from the view may have served another section
        // before.
        auto* header = static_cast<QLabel*>(view.dequeueHeader(QStringLiteral("title")));
        header->setText(view.model()->index(section, 0).data().toString());
        return header;
    }
    // Only the row is kept, so entries from different sections, or from the strip and the view
    // around it, look alike.
    void didSelect(CollectionView&, const QModelIndex& index) override { selections.push_back(index.row()); }
    // An empty answer keeps the selection and returning the proposal lets it go. The event can be
    // null, so it is tested before its modifiers are read. The question is counted whichever
    // answer is given.
    QModelIndexList shouldDeselect(CollectionView&, const QModelIndexList& proposed,
                                   const QMouseEvent* event) override
    {
        ++deselectQuestions;
        return keepOnControl && event && event->modifiers().testFlag(Qt::ControlModifier) ? QModelIndexList()
                                                                                          : proposed;
    }

    QStandardItemModel model;
    QStandardItemModel stripModel;
    std::vector<int> selections;
    int deselectQuestions = 0;
    bool keepOnControl = false;
};

struct Fixture {
    // Members are destroyed in reverse order, so the source must stay declared before the view:
    // the view then goes first, while its model and delegate still exist.
    Source source;
    CollectionView view;
    int tilesMade = 0;
    int headersMade = 0;

    explicit Fixture(const std::vector<int>& counts = {200, -1, 200}) : source(counts)
    {
        view.registerCell(QStringLiteral("tile"), [this] { return new TileCell(&tilesMade); });
        view.registerCell(QStringLiteral("strip"),
                          [this] { return new StripCell(&source.stripModel, &source, &tilesMade); });
        view.registerHeader(QStringLiteral("title"), [this] {
            ++headersMade;
            return new QLabel;
        });
        view.setCollectionDelegate(&source);
        view.setModel(&source.model);
        view.resize(540, 400);
        view.show();
        // An EXPECT is used because GoogleTest's fatal ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QModelIndex item(int section, int row) const { return view.itemIndex({section, row}); }
    // The point is in viewport coordinates and moves with scrolling, so it has to be asked for
    // again after each scroll.
    QPoint centre(int section, int row) const { return view.visualRect(item(section, row)).center(); }
};

/// Ends the test process when its scope does not finish within `limit`, so a key move that
/// never returns fails the run instead of hanging it.
class Watchdog final {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              // The predicate is tested before the wait and after each wake-up, so neither a
              // spurious wake-up nor a finish that comes before this thread starts waiting is
              // taken for a timeout.
              if (!m_changed.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "a key move did not return within %lld s\n",
                               static_cast<long long>(limit.count()));
                  // The main thread may be stuck for good here, so the process ends without
                  // running destructors or exit handlers, which could wait on it.
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            // Setting the flag under the mutex keeps it from falling between the waiter's test and
            // its sleep, where the notification would be lost and the join would last until the
            // limit.
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_finished = false;
    // Declared last on purpose of order: members are initialised from top to bottom, and the
    // thread uses the mutex, the condition and the flag as soon as it starts.
    std::thread m_thread;
};

/// Whether `rect` (viewport coordinates) lies wholly inside `view`'s viewport.
bool shown(const QAbstractItemView& view, const QRect& rect)
{
    // An empty rectangle counts as not shown, so an item without a place in the layout cannot
    // pass.
    return !rect.isEmpty() && view.viewport()->rect().contains(rect);
}

} // namespace

TEST(CollectionView, RealisesOnlyTheItemsOnScreenAndReusesTheirCells)
{
    Fixture f;
    // 540 wide less 20: 5 columns of 100; 400 high: the header and four lines show.
    const std::size_t onScreen = f.view.visibleCells().size();
    EXPECT_GE(onScreen, 20u);
    EXPECT_LE(onScreen, 30u);
    EXPECT_EQ(f.headersMade, 1);

    // Page by page to the end and back: cells are reused, never one per item.
    QScrollBar* bar = f.view.verticalScrollBar();
    // The steps can stop short of the end: with a maximum of 1000 and a page of 400 the last value
    // is 800. The explicit jump to the maximum after the loop covers the rest.
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep())
        bar->setValue(value);
    bar->setValue(bar->maximum());
    bar->setValue(0);
    // The count takes in the strip's tiles as well. One cell per item would make 400 in the two
    // tile sections alone, while this bound is at most 110, as no more than 30 cells are on
    // screen.
    EXPECT_LE(f.tilesMade, 2 * static_cast<int>(onScreen) + 40 + 10);
    EXPECT_LE(f.headersMade, 3);
    for (CollectionCell* cell : f.view.visibleCells())
        EXPECT_TRUE(f.view.viewport()->rect().intersects(cell->frame()));
    ASSERT_NE(f.view.headerAt(0), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(f.view.headerAt(0))->text(), QStringLiteral("section 0"));
    EXPECT_EQ(f.view.headerAt(0)->geometry(), QRect(0, 0, f.view.viewport()->width(), 30));
}

TEST(CollectionView, NestedHorizontalViewIsOneItemWithCellsOfItsOwn)
{
    Fixture f;
    // The strip lies below 200 tiles, and only realised items have a cell, so it must be scrolled
    // into view before cellAt can find it.
    f.view.scrollTo(f.item(1, 0), QAbstractItemView::PositionAtTop);
    auto* strip = dynamic_cast<StripCell*>(f.view.cellAt(f.item(1, 0)));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->widget()->geometry(), f.view.visualRect(f.item(1, 0)));
    EXPECT_TRUE(strip->widget()->isVisible());
    // 520 wide: the strip realises the tiles it shows, not its forty.
    const std::size_t inner = strip->inner()->visibleCells().size();
    // Tiles of 100 laid without gaps would show six in 520, the last one cut at 500; gaps between
    // them can bring that down to five.
    EXPECT_GE(inner, 5u);
    EXPECT_LE(inner, 6u);
    // A mostly vertical wheel turn over the strip scrolls the view around it.
    const int before = f.view.verticalScrollBar()->value();
    // The turn has a small sideways part of 10 beside its 120 down. The checks below want the
    // whole turn to go to the outer view, with the strip not moving even by that part.
    QWheelEvent wheel(QPointF(50, 40), strip->widget()->mapToGlobal(QPointF(50, 40)), {}, QPoint(10, -120),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip->inner()->viewport(), &wheel);
    EXPECT_GT(f.view.verticalScrollBar()->value(), before);
    EXPECT_EQ(strip->inner()->horizontalScrollBar()->value(), 0);
}

TEST(CollectionView, ClicksSelectOneItemAndAskBeforeDeselecting)
{
    Fixture f;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centre(0, 6));
    EXPECT_EQ(f.view.selectedItem(), f.item(0, 6));
    EXPECT_EQ(f.source.selections, std::vector<int>{6});
    EXPECT_TRUE(f.view.cellAt(f.item(0, 6))->isSelected());

    // Beside the items: the delegate is asked, and lets go.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, QPoint(5, 100));
    // The click at x 5 falls in the 10-wide left inset, although y 100 is level with the first
    // line of tiles, which spans 34 to 114.
    EXPECT_FALSE(f.view.selectedItem().isValid());
    EXPECT_EQ(f.source.deselectQuestions, 1);
    EXPECT_FALSE(f.view.cellAt(f.item(0, 6))->isSelected());

    // A Ctrl-click on a selected item proposes to deselect it; this delegate keeps it.
    f.source.keepOnControl = true;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centre(0, 2));
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::ControlModifier, f.centre(0, 2));
    EXPECT_EQ(f.view.selectedItem(), f.item(0, 2));
    f.source.keepOnControl = false;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::ControlModifier, f.centre(0, 2));
    EXPECT_FALSE(f.view.selectedItem().isValid());

    // The arrows move the selection along the grid and tell the delegate.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centre(0, 2));
    // Lines are 90 apart, so this point is the centre of the tile one line down. The assertion
    // after it rules out an invalid index, whose row is -1, and the starting tile itself.
    const QModelIndex below = f.view.indexAt(f.centre(0, 2) + QPoint(0, 90));
    ASSERT_GT(below.row(), 2);
    QTest::keyClick(&f.view, Qt::Key_Down);
    EXPECT_EQ(f.view.selectedItem(), below);
    QTest::keyClick(&f.view, Qt::Key_Right);
    EXPECT_EQ(f.view.selectedItem(), f.item(0, below.row() + 1));
    EXPECT_EQ(f.source.selections.back(), below.row() + 1);
}

TEST(CollectionView, RightClickTellsAnItemFromEmptySpaceAndDoubleClickCarriesModifiers)
{
    struct MenuView final : CollectionView {
        QMenu* emptyAreaMenu(const QPoint&) override
        {
            auto* menu = new QMenu(this);
            menu->setObjectName(QStringLiteral("empty"));
            return menu;
        }
    };
    Source source;
    int made = 0;
    MenuView view;
    // No "strip" cell is registered on this view. Section 0 is 50 lines of 90, far taller than the
    // 400-high window, so the strip stays off screen as long as the test does not scroll.
    view.registerCell(QStringLiteral("tile"), [&made] { return new TileCell(&made); });
    view.registerHeader(QStringLiteral("title"), [] { return new QLabel; });
    view.setCollectionDelegate(&source);
    view.setModel(&source.model);
    view.resize(540, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // Returns the name of the menu that opens at a viewport position, or an empty string if none
    // does. It looks once the event has been handled, so the view must show its menu without
    // blocking. Only visible menus count, since closed ones may still be children of the view, and
    // the menu is closed so that it does not catch later mouse events.
    const auto menuAt = [&](QPoint pos) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(view.viewport(), &event);
        QMenu* shown = nullptr;
        for (QMenu* menu : view.findChildren<QMenu*>())
            if (menu->isVisible())
                shown = menu;
        const QString name = shown ? shown->objectName() : QString();
        if (shown)
            shown->close();
        return name.toStdString();
    };
    const QModelIndex third = view.itemIndex({0, 3});
    EXPECT_EQ(menuAt(view.visualRect(third).center()), "item 3");
    EXPECT_EQ(menuAt(QPoint(5, 200)), "empty");

    std::vector<Qt::KeyboardModifiers> activated;
    QObject::connect(
        &view, &CollectionView::itemActivated,
        [&](const QModelIndex&, Qt::KeyboardModifiers modifiers) { activated.push_back(modifiers); });
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, view.visualRect(third).center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 200));
    // Two double-clicks were sent but only the one on an item may report, so the second, in the
    // left inset, must add nothing. The assertion also guards front() against an empty vector.
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated.front(), Qt::ControlModifier);
    EXPECT_EQ(static_cast<TileCell*>(view.cellAt(third))->lastModifiers, Qt::ControlModifier);
}

TEST(CollectionView, DelegateGoneLeavesAnEmptyButSafeView)
{
    int made = 0;
    auto source = std::make_unique<Source>();
    CollectionView view;
    view.registerCell(QStringLiteral("tile"), [&made] { return new TileCell(&made); });
    view.registerHeader(QStringLiteral("title"), [] { return new QLabel; });
    view.setCollectionDelegate(source.get());
    // This model is separate from the source, so that destroying the source takes away the
    // delegate but not the model. The section measurements still come from the source's own
    // section 0, which holds tiles.
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("s")));
    model.item(0)->appendRow(new QStandardItem(QStringLiteral("a")));
    view.setModel(&model);
    view.resize(300, 300);
    view.show();
    source.reset();
    // A new layout, a click and a scroll each run after the delegate has been destroyed. No result
    // is compared, so the test fails only if one of them crashes.
    view.invalidateLayout();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    view.verticalScrollBar()->setValue(10);
    SUCCEED();
}

// 540 × 400: four columns of 100-wide tiles, 140 apart; lines 90 apart.
TEST(CollectionView, KeyMovesStopAtTheEdgesAndSkipEmptySectionsInBoundedSteps)
{
    // With four columns, an item's line is its number / 4 and its column the remainder. Up and
    // Down keep the column, so {0, 1} goes down to {2, 1} past an empty section 1, while Left and
    // Right follow item order, from {0, 3} to {2, 0}.
    struct Case {
        const char* what;
        std::vector<int> counts;
        CollectionIndex from;
        Qt::Key key;
        CollectionIndex to;
    } const cases[] = {
        {"first line, up", {12}, {0, 1}, Qt::Key_Up, {0, 1}},
        {"first line, page up", {12}, {0, 1}, Qt::Key_PageUp, {0, 1}},
        {"last line, down", {12}, {0, 9}, Qt::Key_Down, {0, 9}},
        {"last line, page down", {12}, {0, 9}, Qt::Key_PageDown, {0, 9}},
        {"one line, up", {3}, {0, 1}, Qt::Key_Up, {0, 1}},
        {"one line, down", {3}, {0, 1}, Qt::Key_Down, {0, 1}},
        {"one line, page up", {3}, {0, 2}, Qt::Key_PageUp, {0, 2}},
        {"one line, page down", {3}, {0, 2}, Qt::Key_PageDown, {0, 2}},
        {"down over an empty section", {4, 0, 4}, {0, 1}, Qt::Key_Down, {2, 1}},
        {"up over an empty section", {4, 0, 4}, {2, 2}, Qt::Key_Up, {0, 2}},
        {"right over an empty section", {4, 0, 4}, {0, 3}, Qt::Key_Right, {2, 0}},
        {"left over an empty section", {4, 0, 4}, {2, 0}, Qt::Key_Left, {0, 3}},
        {"left at the first item", {4, 0, 4}, {0, 0}, Qt::Key_Left, {0, 0}},
        {"right at the last item", {4, 0, 4}, {2, 3}, Qt::Key_Right, {2, 3}},
        {"end before an empty section", {4, 6, 0}, {0, 0}, Qt::Key_End, {1, 5}},
        {"home after an empty section", {0, 6, 4}, {2, 3}, Qt::Key_Home, {1, 0}},
        // A page down is the first line ending beyond a page from here; without one, the last line.
        {"page down", {40}, {0, 1}, Qt::Key_PageDown, {0, 17}},
        {"page up", {40}, {0, 17}, Qt::Key_PageUp, {0, 1}},
        {"page down short of a page", {12}, {0, 1}, Qt::Key_PageDown, {0, 9}},
        {"page up short of a page", {12}, {0, 10}, Qt::Key_PageUp, {0, 2}},
    };
    // One limit covers the whole table, not each case.
    const Watchdog watchdog(std::chrono::seconds(30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.counts);
        f.view.setFocus();
        // The start is set directly because a click could not always reach it: item 17 has its
        // centre at y 434, below a 400-high viewport.
        f.view.selectExactly(f.item(c.from.section, c.from.item));
        QTest::keyClick(&f.view, c.key);
        const std::optional<CollectionIndex> at = CollectionView::collectionIndex(f.view.selectedItem());
        // Without a selection there is nothing to read from the optional. This ends the whole
        // test, so the cases after it do not run.
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(at->section, c.to.section);
        EXPECT_EQ(at->item, c.to.item);
        EXPECT_TRUE(shown(f.view, f.view.visualRect(f.view.selectedItem())));
    }
}

TEST(CollectionView, KeyMovesScrollTheSelectionIntoViewByTheLeastDistanceAndClicksNever)
{
    Fixture f({300});
    QScrollBar* bar = f.view.verticalScrollBar();
    const int page = f.view.viewport()->height();
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centre(0, 1));
    ASSERT_EQ(f.view.selectedItem(), f.item(0, 1));
    const auto selected = [&] { return f.view.visualRect(f.view.selectedItem()); };

    // Down past the first screen: the view follows, the selection at its bottom edge.
    for (int i = 1; i <= 6; ++i) {
        QTest::keyClick(&f.view, Qt::Key_Down);
        EXPECT_EQ(f.view.selectedItem(), f.item(0, 1 + 4 * i));
        EXPECT_TRUE(shown(f.view, selected()));
    }
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(selected().bottom() + 1, page);
    EXPECT_EQ(f.source.selections.back(), 25);

    QTest::keyClick(&f.view, Qt::Key_PageDown);
    EXPECT_GT(f.view.selectedItem().row(), 25);
    EXPECT_TRUE(shown(f.view, selected()));
    EXPECT_EQ(selected().bottom() + 1, page);

    // Up within the screen does not scroll.
    const int before = bar->value();
    QTest::keyClick(&f.view, Qt::Key_Up);
    EXPECT_EQ(bar->value(), before);

    QTest::keyClick(&f.view, Qt::Key_End);
    EXPECT_EQ(f.view.selectedItem(), f.item(0, 299));
    EXPECT_TRUE(shown(f.view, selected()));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last line shows with the insets after it";
    EXPECT_LE(f.view.visibleCells().size(), 30u);

    QTest::keyClick(&f.view, Qt::Key_Home);
    EXPECT_EQ(f.view.selectedItem(), f.item(0, 0));
    // The first tile starts at 34, so scrolling up just far enough to show it would stop at 34.
    // The value 0 requires the header and top inset to come into view too.
    EXPECT_EQ(bar->value(), 0) << "the first line shows with its section's header";
    EXPECT_GT(selected().top(), 0);
    EXPECT_EQ(f.source.selections.back(), 0);

    QTest::keyClick(&f.view, Qt::Key_PageDown);
    QTest::keyClick(&f.view, Qt::Key_PageDown);
    EXPECT_TRUE(shown(f.view, selected()));
    QTest::keyClick(&f.view, Qt::Key_PageUp);
    EXPECT_TRUE(shown(f.view, selected()));

    // A click on a tile cut by the bottom edge selects it where it stands.
    bar->setValue(0);
    const QModelIndex cut = f.view.indexAt(QPoint(60, page - 3));
    ASSERT_TRUE(cut.isValid());
    ASSERT_GT(f.view.visualRect(cut).bottom(), page);
    const int still = bar->value();
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, QPoint(60, page - 3));
    EXPECT_EQ(f.view.selectedItem(), cut);
    EXPECT_EQ(bar->value(), still);
}

TEST(CollectionView, AStripReachedByTheKeysSelectsItsTileNearestAcrossAndHandsLinesBack)
{
    Fixture f;
    f.view.scrollTo(f.item(2, 0), QAbstractItemView::PositionAtTop);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centre(2, 1));
    ASSERT_EQ(f.view.selectedItem(), f.item(2, 1));

    // Up onto the strip: the strip's tile under the one left (centre x 200) is selected,
    // not the strip as a whole, and the strip takes the keys.
    QTest::keyClick(&f.view, Qt::Key_Up);
    // The cell is fetched only after the key move, which brings the strip on screen; before that
    // it need not have been realised.
    auto* strip = dynamic_cast<StripCell*>(f.view.cellAt(f.item(1, 0)));
    ASSERT_NE(strip, nullptr);
    CollectionView* inner = strip->inner();
    // Only one of the two views holds a selection at a time: entering the strip clears the outer
    // one, and leaving it clears the strip's.
    EXPECT_FALSE(f.view.selectedItem().isValid());
    EXPECT_EQ(inner->selectedItem(), inner->itemIndex({0, 1}));
    EXPECT_TRUE(inner->hasFocus());
    EXPECT_TRUE(shown(f.view, f.view.visualRect(f.item(1, 0))));
    EXPECT_TRUE(inner->cellAt(inner->selectedItem())->isSelected());

    // Right and Left go on inside the strip, past its first screen, and keep it shown.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(inner, Qt::Key_Right);
    // Eight moves from tile 1 end at tile 9.
    EXPECT_EQ(inner->selectedItem(), inner->itemIndex({0, 9}));
    EXPECT_GT(inner->horizontalScrollBar()->value(), 0);
    const QRect tile = inner->visualRect(inner->selectedItem());
    EXPECT_TRUE(tile.left() >= 0 && tile.right() < inner->viewport()->width());

    // Down leaves the strip for the tile nearest across below (the tile shows at x 430..530).
    QTest::keyClick(inner, Qt::Key_Down);
    // Tile 9 stands at the strip's right edge, which is 10 + 520 = 530 in the outer view, so it
    // spans 430 to 530. That matches the fourth column, which is item 3.
    EXPECT_EQ(f.view.selectedItem(), f.item(2, 3));
    EXPECT_FALSE(inner->selectedItem().isValid());
    EXPECT_TRUE(f.view.hasFocus());
    EXPECT_TRUE(shown(f.view, f.view.visualRect(f.view.selectedItem())));

    // Back up onto the tile it came from, then on up through the strip to the last line above.
    QTest::keyClick(&f.view, Qt::Key_Up);
    // This holds only if the strip kept its scroll position after losing the focus, as the nearest
    // tile is judged by where the tiles are showing.
    EXPECT_EQ(inner->selectedItem(), inner->itemIndex({0, 9}));
    QTest::keyClick(inner, Qt::Key_Up);
    // Section 0 has 200 / 4 = 50 full lines, the last holding items 196 to 199, and the fourth
    // column gives 199.
    EXPECT_EQ(f.view.selectedItem(), f.item(0, 199));
    EXPECT_FALSE(inner->selectedItem().isValid());
    EXPECT_TRUE(shown(f.view, f.view.visualRect(f.view.selectedItem())));
}
