/*
 * Tests moving panes by drag and drop, from plain arithmetic up to whole gestures. The first tests
 * feed points and rectangles to the zone functions and compare exact results. The MovePanes
 * fixture then opens a window with two panes side by side, and its tests either call movePane()
 * directly or send mouse events to a pane's header. The header's drag drives the window's overlay,
 * which holds the target pane and zone, and the release rearranges the splitters under the pane
 * container. A changed layout is read after settle(), because order and positions come from the
 * live widgets.
 */
#include "tolvane/platform/ui/ui-flip.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/drop-overlay.h"
#include "tolvane/shell/pane-header.h"
#include "tolvane/shell/pane-view.h"
#include "tolvane/shell/sidebar-view.h"

#include "tests/support/gui-test.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSplitter>

namespace {

// The point is taken as fractions of the rectangle, and the nearest of the four edges wins if it
// is less than 0.25 away. For {180, 95} in r the right edge is 0.1 away and the bottom 0.05, so
// the bottom wins.
TEST(DropZones, AZoneIsTheNearEdgeWithinAQuarterElseTheCentre)
{
    // Points in the window's y-down coordinates: small y is near the top edge.
    struct Case {
        QRectF rect;
        QPointF point;
        DropZone zone;
    };
    const QRectF r(0, 0, 200, 100);
    // Here the origin has to be subtracted first: {400, 205} gives fx 100/200 = 0.5 and fy 5/100 =
    // 0.05, which is the top.
    const QRectF away(300, 200, 200, 100);
    // In the empty rectangle fx and fy both come out as 0, so left and top tie, and left is taken
    // as in the other tie.
    const Case cases[] = {
        {r, {20, 50}, DropZone::left},    // fx 0.1
        {r, {100, 50}, DropZone::center}, // the middle
        {r, {50, 50}, DropZone::center},  // fx 0.25 exactly
        {r, {190, 50}, DropZone::right},
        {r, {100, 5}, DropZone::top},
        {r, {100, 95}, DropZone::bottom},
        {r, {20, 90}, DropZone::left},     // as near the left as the bottom: left goes first
        {r, {180, 95}, DropZone::bottom},  // nearer the bottom than the right
        {away, {400, 205}, DropZone::top}, // a rectangle away from the origin
        {away, {400, 295}, DropZone::bottom},
        {QRectF(10, 10, 0, 0), {10, 10}, DropZone::left}, // zero size divides by 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropZone(c.point, c.rect), c.zone) << c.point.x() << "," << c.point.y();
}

TEST(DropZones, EachZoneHighlightsItsHalfOrTheInsetCentre)
{
    const QRectF r(300, 200, 200, 100);
    EXPECT_EQ(dropZoneRect(DropZone::left, r), QRectF(300, 200, 100, 100));
    EXPECT_EQ(dropZoneRect(DropZone::right, r), QRectF(400, 200, 100, 100));
    EXPECT_EQ(dropZoneRect(DropZone::top, r), QRectF(300, 200, 200, 50));
    EXPECT_EQ(dropZoneRect(DropZone::bottom, r), QRectF(300, 250, 200, 50));
    // The inset is 6 on all four sides: 300 + 6, 200 + 6, 200 - 12 and 100 - 12.
    EXPECT_EQ(dropZoneRect(DropZone::center, r), QRectF(306, 206, 188, 88));
}

TEST(DropZones, FlippingTurnsYUpIntoYDownAndBack)
{
    EXPECT_EQ(uiFlipped(QPointF(5, 10), 100), QPointF(5, 90));
    // A rectangle is placed by its corner, so its own height comes off as well: 100 - 0 - 20 = 80,
    // where a point would give 100.
    EXPECT_EQ(uiFlipped(QRectF(0, 0, 50, 20), 100), QRectF(0, 80, 50, 20)); // the bottom strip
    // y goes 64 - 7 - 13 = 44 and then 64 - 44 - 13 = 7, so one function serves both directions.
    EXPECT_EQ(uiFlipped(uiFlipped(QRectF(3, 7, 11, 13), 64), 64), QRectF(3, 7, 11, 13));
}

/// A window whose panes are moved by dragging their headers.
class MovePanes : public GuiTest {
protected:
    void SetUp() override
    {
        tree.mkdir("a");
        window = openWindow(tree.path("a"));
        window->frame()->resize(1200, 700);
        window->addPane();
        // The new pane becomes the active one, which is how its pointer is obtained. From here the
        // order is the window's own pane on the left and b on the right.
        b = TolvaneWindow::activeHost();
        settle();
    }

    void TearDown() override
    {
        // Override cursors form a stack shared by the whole application, and one restore pops one
        // entry. A test that stops in the middle of a drag would otherwise leave its cursor to the
        // next test, which expects none.
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }

    // Puts a new pane directly to the right of `of` and returns it, relying on the split making
    // the new pane active.
    TolvaneWindow* addRight(TolvaneWindow* of)
    {
        window->splitPane(of, true);
        settle();
        return TolvaneWindow::activeHost();
    }

    // The root of the pane tree, or null unless the container has exactly one direct child. A
    // splitter left behind after a collapse therefore shows up as null here.
    QWidget* top() const
    {
        const QList<QWidget*> children =
            window->paneContainer()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        return children.size() == 1 ? children.front() : nullptr;
    }

    // The panes in splitter order, left to right or top to bottom. A null splitter gives an empty
    // list and a child that is not a pane gives a null entry, so a wrong tree fails the
    // comparison.
    static std::vector<TolvaneWindow*> hostsOf(QSplitter* split)
    {
        std::vector<TolvaneWindow*> found;
        for (int i = 0; split != nullptr && i < split->count(); ++i) {
            auto* view = qobject_cast<PaneView*>(split->widget(i));
            found.push_back(view != nullptr ? view->host() : nullptr);
        }
        return found;
    }

    // `at` is a global point and `buttons` is what is held once the event has happened, so a
    // release passes NoButton. Events go straight to the target, even when the point lies over
    // another pane, as they do for a widget that grabbed the mouse. sendEvent() returns after
    // delivery, so the drag state can be checked on the next line.
    static void send(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(target->mapFromGlobal(at)), at, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    static QPointF headerPoint(TolvaneWindow* pane)
    {
        PaneHeader* header = pane->pane()->header();
        return QPointF(header->mapToGlobal(header->rect().center()));
    }

    /// A global point at the fractions (fx, fy) of a pane's view, fy from its top.
    static QPointF at(TolvaneWindow* pane, double fx, double fy)
    {
        PaneView* view = pane->pane();
        // The fractions are added in floating point after mapping the corner, so no rounding
        // shifts a point near a zone's limit.
        return QPointF(view->mapToGlobal(QPoint(0, 0))) + QPointF(view->width() * fx, view->height() * fy);
    }

    // The first pane as well as the window under test; b is a plain pointer to the second pane.
    TolvaneWindowPtr window;
    TolvaneWindow* b = nullptr;
};

// Each move starts from the tree the last one left: a|b, then b over a, a over b, b|a, and with c
// added b|a|c, which the swap turns into c|a|b.
TEST_F(MovePanes, DroppingOnAnEdgeOrTheCentreRearrangesTheTree)
{
    TolvaneWindow* a = window.get();
    // Left dropped on the right one's bottom: the side-by-side split collapses, and a stack
    // holds the right pane above the dragged one.
    window->movePane(a->pane(), b->pane(), DropZone::bottom);
    settle();
    auto* stack = qobject_cast<QSplitter*>(top());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->orientation(), Qt::Vertical);
    EXPECT_EQ(hostsOf(stack), (std::vector<TolvaneWindow*>{b, a}));
    // The dragged pane is the active one after the move, not the pane it was dropped on.
    EXPECT_EQ(TolvaneWindow::activeHost(), a);

    // Dropped on the top of the other, into the stack it is in.
    window->movePane(a->pane(), b->pane(), DropZone::top);
    settle();
    EXPECT_EQ(hostsOf(qobject_cast<QSplitter*>(top())), (std::vector<TolvaneWindow*>{a, b}));

    // Dropped on the right: side by side again, the target first.
    window->movePane(a->pane(), b->pane(), DropZone::right);
    settle();
    auto* row = qobject_cast<QSplitter*>(top());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->orientation(), Qt::Horizontal);
    EXPECT_EQ(hostsOf(row), (std::vector<TolvaneWindow*>{b, a}));

    // The centre swaps the two in place.
    TolvaneWindow* c = addRight(a); // b, a, c
    window->movePane(c->pane(), b->pane(), DropZone::center);
    settle();
    EXPECT_EQ(hostsOf(qobject_cast<QSplitter*>(top())), (std::vector<TolvaneWindow*>{c, a, b}));
    EXPECT_EQ(window->panes().size(), 3u);
    // The earlier splits left no spare widget in the container.
    EXPECT_TRUE(
        window->paneContainer()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() == 1);
}

TEST_F(MovePanes, ThreeSideBySideTheFirstOntoTheRightOfTheLastEvensTheDividers)
{
    TolvaneWindow* a = window.get();
    TolvaneWindow* c = addRight(b);
    auto* split = qobject_cast<QSplitter*>(top());
    // The target's split already runs in the wanted direction, so a is taken out and put back
    // after c without building a new splitter.
    window->movePane(a->pane(), c->pane(), DropZone::right);
    settle();
    ASSERT_EQ(top(), split); // the same split view
    EXPECT_EQ(hostsOf(split), (std::vector<TolvaneWindow*>{b, c, a}));
    // The panes end up a third of the width each. In a split 900 wide the dividers would be near
    // 300 and 600, and the 2 px allow for the handles and the integer division.
    EXPECT_NEAR(split->widget(1)->x(), split->width() / 3, 2);
    EXPECT_NEAR(split->widget(2)->x(), 2 * split->width() / 3, 2);

    window->movePane(a->pane(), a->pane(), DropZone::left); // onto itself: nothing
    EXPECT_EQ(hostsOf(split), (std::vector<TolvaneWindow*>{b, c, a}));
}

TEST_F(MovePanes, AHeaderDragTracksTheOverlayAndMovesOnRelease)
{
    PaneHeader* header = window->pane()->header();
    DropOverlay* overlay = window->dropOverlay();
    const QPointF start = headerPoint(window.get());
    send(header, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The offset (3, 4) has length 5, from 9 + 16 = 25, which does not yet start a drag.
    send(header, QEvent::MouseMove, start + QPointF(3, 4), Qt::LeftButton); // 5 px: still a press
    EXPECT_FALSE(header->dragging());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(overlay->active());
    send(header, QEvent::MouseButtonRelease, start + QPointF(3, 4), Qt::NoButton);
    EXPECT_EQ(qobject_cast<QSplitter*>(top())->widget(0), window->pane());

    send(header, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // One long move both starts the drag and picks the target, so no steps in between are needed.
    send(header, QEvent::MouseMove, at(b, 0.1, 0.5), Qt::LeftButton);
    ASSERT_TRUE(header->dragging());
    // Fatal, because the next line dereferences the cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    EXPECT_TRUE(overlay->active());
    EXPECT_EQ(overlay->target(), b->pane());
    EXPECT_EQ(overlay->zone(), DropZone::left);
    EXPECT_EQ(overlay->title(), window->title());
    // The chip hangs below and to the right of the pointer.
    const QPointF pointer = overlay->mapFromGlobal(at(b, 0.1, 0.5));
    EXPECT_NEAR(overlay->chipRect().left(), pointer.x() + 12, 0.5);
    EXPECT_NEAR(overlay->chipRect().top(), pointer.y() + 8, 0.5);
    EXPECT_NEAR(overlay->chipRect().height(), 20, 0.01);

    // The zone follows the pointer within one pane: 0.1 from the top is now the nearest edge.
    send(header, QEvent::MouseMove, at(b, 0.5, 0.1), Qt::LeftButton);
    EXPECT_EQ(overlay->zone(), DropZone::top);
    send(header, QEvent::MouseButtonRelease, at(b, 0.5, 0.1), Qt::NoButton);
    settle();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(overlay->active());
    EXPECT_EQ(overlay->target(), nullptr);
    auto* stack = qobject_cast<QSplitter*>(top());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->orientation(), Qt::Vertical);
    EXPECT_EQ(hostsOf(stack), (std::vector<TolvaneWindow*>{window.get(), b}));
}

TEST_F(MovePanes, AReleaseOverNoPaneMovesNothing)
{
    PaneHeader* header = window->pane()->header();
    const QPointF start = headerPoint(window.get());
    QWidget* sidebar = window->sidebarView()->scrollView();
    const QPointF outside = QPointF(sidebar->mapToGlobal(sidebar->rect().center()));
    send(header, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // A pane is targeted first, so that leaving it has something to clear.
    send(header, QEvent::MouseMove, at(b, 0.5, 0.5), Qt::LeftButton);
    send(header, QEvent::MouseMove, outside, Qt::LeftButton);
    EXPECT_EQ(window->dropOverlay()->target(), nullptr);
    send(header, QEvent::MouseButtonRelease, outside, Qt::NoButton);
    EXPECT_EQ(hostsOf(qobject_cast<QSplitter*>(top())), (std::vector<TolvaneWindow*>{window.get(), b}));
    EXPECT_FALSE(window->dropOverlay()->active());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MovePanes, APaneClosedDuringTheDragIsNotUsed)
{
    TolvaneWindow* c = addRight(b); // a, b, c
    PaneHeader* header = window->pane()->header();
    const QPointF start = headerPoint(window.get());
    send(header, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(header, QEvent::MouseMove, at(c, 0.5, 0.5), Qt::LeftButton);
    ASSERT_EQ(window->dropOverlay()->target(), c->pane());
    window->closePane(c); // the target goes
    // A drop on a centre swaps two panes, so the unchanged order shows that the release did not
    // fall through to b.
    send(header, QEvent::MouseButtonRelease, at(b, 0.5, 0.5), Qt::NoButton);
    settle();
    EXPECT_EQ(hostsOf(qobject_cast<QSplitter*>(top())), (std::vector<TolvaneWindow*>{window.get(), b}));

    // The dragged pane itself goes: the cursor comes back with its header.
    PaneHeader* moving = b->pane()->header();
    const QPointF from = headerPoint(b);
    send(moving, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(moving, QEvent::MouseMove, at(window.get(), 0.5, 0.5), Qt::LeftButton);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // No release follows, so closing the pane has to end the drag by itself.
    window->closePane(b);
    settle();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window->dropOverlay()->active());
}

TEST_F(MovePanes, ADragEndsWhenTheWindowStopsBeingActive)
{
    PaneHeader* header = window->pane()->header();
    const QPointF start = headerPoint(window.get());
    send(header, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(header, QEvent::MouseMove, at(b, 0.5, 0.5), Qt::LeftButton);
    ASSERT_TRUE(header->dragging());
    ASSERT_TRUE(header->isActiveWindow());

    tree.mkdir("other");
    // Kept in a variable so that the second window stays open, and active, until the test ends.
    const TolvaneWindowPtr other = openWindow(tree.path("other")); // made key and active
    // Activation arrives through the window system some time later, hence the wait.
    ASSERT_TRUE(GUI_WAIT_FOR(!header->isActiveWindow(), 2000));
    EXPECT_FALSE(header->dragging());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window->dropOverlay()->active());
    // This would swap the two panes if the drag were still running.
    send(header, QEvent::MouseButtonRelease, at(b, 0.5, 0.5), Qt::NoButton); // nothing moves
    EXPECT_EQ(hostsOf(qobject_cast<QSplitter*>(top())), (std::vector<TolvaneWindow*>{window.get(), b}));
}

} // namespace
