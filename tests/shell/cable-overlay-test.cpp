#include "tolvane/platform/ui/ui-animation.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/cable-overlay.h"
#include "tolvane/shell/jack-view.h"
#include "tolvane/shell/pane-header.h"
#include "tolvane/shell/pane-view.h"
#include "tolvane/shell/sidebar-view.h"

#include "tests/support/gui-test.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <memory>

namespace {

TEST(CableDraw, TheCableSagsWithItsArrowAtTheMiddleAndDotsAtTheEnds)
{
    // Two jacks at the same height, 100 apart: the control points hang 59 below both ends,
    // so the middle of the cable, where the arrow sits, hangs 44.25 below them.
    const QColor color(0, 122, 255);
    auto drawn = [&](bool arrow) {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        cableDraw(painter, QPointF(50, 50), QPointF(150, 50), color, arrow);
        return image;
    };
    const QImage withArrow = drawn(true);
    const QImage without = drawn(false);

    EXPECT_GT(qAlpha(without.pixel(100, 94)), 200); // the lowest point of the curve
    EXPECT_EQ(qAlpha(without.pixel(100, 80)), 0);   // nothing above it
    EXPECT_EQ(qAlpha(without.pixel(100, 100)), 0);
    // Inside the arrowhead below the line, near its base: the cable's colour at full strength.
    EXPECT_EQ(QColor(withArrow.pixel(96, 97)), color);
    EXPECT_EQ(qAlpha(without.pixel(96, 97)), 0);
    // The tip points along the curve, towards the end: nothing of the arrow behind its base.
    EXPECT_EQ(qAlpha(withArrow.pixel(92, 99)), 0);
    // The end dots: filled with the colour, rimmed in white.
    EXPECT_EQ(QColor(withArrow.pixel(50, 50)), color);
    EXPECT_EQ(QColor(withArrow.pixel(150, 50)), color);
    const QColor rim = withArrow.pixel(50, 45);
    EXPECT_GT(rim.green(), color.green() - 20);
    EXPECT_GT(rim.red(), 80);

    // Everything drawn lies in the region a change of the cable repaints.
    const QRegion region = CableOverlay::cableRegion(QPointF(50, 50), QPointF(150, 50));
    for (int y = 0; y < withArrow.height(); ++y) {
        for (int x = 0; x < withArrow.width(); ++x) {
            if (qAlpha(withArrow.pixel(x, y)) > 0) {
                ASSERT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
            }
        }
    }
    EXPECT_LT(region.boundingRect().height(), 80); // a strip along the curve
    EXPECT_LT(static_cast<double>(region.rectCount()), 40.0);
}

/// A window of two panes side by side, with animations ending at once.
class Jacks : public GuiTest {
protected:
    void SetUp() override
    {
        uiAnim::setTimeScale(0);
        tree.mkdir("a");
        window = openWindow(tree.path("a"));
        window->addPane();
        second = TolvaneWindow::activeHost();
        window->frame()->resize(1000, 700);
        settle();
        overlay = window->cableOverlay();
        ASSERT_NE(overlay, nullptr);
    }

    void TearDown() override { uiAnim::setTimeScale(1); }

    JackView* jack(TolvaneWindow* pane) const { return pane->pane()->header()->jack(); }

    /// A mouse event of the jack at the global point `at`, with its button state.
    static void send(JackView* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(target->mapFromGlobal(at)), QPointF(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    /// Presses the jack of `pane`, drags through `steps` and releases at the last one.
    void drag(TolvaneWindow* pane, const std::vector<QPoint>& steps)
    {
        JackView* plug = jack(pane);
        const QPoint start = plug->mapToGlobal(plug->rect().center());
        send(plug, QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (const QPoint& step : steps)
            send(plug, QEvent::MouseMove, step, Qt::LeftButton);
        send(plug, QEvent::MouseButtonRelease, steps.empty() ? start : steps.back(), Qt::NoButton);
    }

    QPoint middleOf(QWidget* view) const { return view->mapToGlobal(view->rect().center()); }

    TolvaneWindowPtr window;
    TolvaneWindow* second = nullptr;
    CableOverlay* overlay = nullptr;
};

TEST_F(Jacks, DraggingOntoAnotherPaneCablesItAndAClickDetaches)
{
    const QPoint target = middleOf(second->pane());
    JackView* plug = jack(window.get());
    const QPoint start = plug->mapToGlobal(plug->rect().center());
    send(plug, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(plug, QEvent::MouseMove, target, Qt::LeftButton);
    EXPECT_TRUE(overlay->dragging());
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_FALSE(overlay->fadePending()); // shown for as long as the drag goes on
    send(plug, QEvent::MouseButtonRelease, target, Qt::NoButton);

    EXPECT_FALSE(overlay->dragging());
    ASSERT_EQ(window->linkTo().size(), 1u);
    EXPECT_EQ(window->linkTo().front().get(), second);
    EXPECT_TRUE(overlay->fadePending()); // the new cable shows, then fades
    const std::optional<QPointF> from = overlay->jack(window.get());
    const std::optional<QPointF> to = overlay->jack(second);
    ASSERT_TRUE(from && to);
    EXPECT_LT(from->x(), to->x());
    EXPECT_NEAR(from->y(), to->y(), 1);

    drag(second, {}); // a click on the TO jack removes its cable
    EXPECT_TRUE(window->linkTo().empty());
    EXPECT_EQ(second->linkFrom(), nullptr);
}

TEST_F(Jacks, ADropOutsideAnotherPaneMakesNoCable)
{
    drag(window.get(), {middleOf(window->pane())}); // its own pane
    EXPECT_TRUE(window->linkTo().empty());

    window->linkQuiet(window.get(), second);
    QWidget* sidebar = window->sidebarView()->scrollView();
    drag(window.get(), {middleOf(second->pane()), middleOf(sidebar)});
    ASSERT_EQ(window->linkTo().size(), 1u); // as it was
    EXPECT_FALSE(overlay->fadePending());   // the release schedules no fade-out
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_FALSE(overlay->dragging());
}

TEST_F(Jacks, AClickWithoutCablesRemovesNothingButShowsTheOverlay)
{
    drag(window.get(), {});
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_TRUE(overlay->fadePending());
    EXPECT_TRUE(GUI_WAIT_FOR(overlay->alpha() == 0, 2000)); // and it fades out again
}

TEST_F(Jacks, MouseMovesWithoutTheButtonDragNothing)
{
    JackView* plug = jack(window.get());
    send(plug, QEvent::MouseMove, middleOf(second->pane()), Qt::NoButton);
    EXPECT_FALSE(overlay->dragging());
}

TEST_F(Jacks, ADragCutShortByAnotherWindowMakesAndRemovesNothing)
{
    window->linkQuiet(window.get(), second);
    JackView* plug = jack(second);
    const QPoint start = plug->mapToGlobal(plug->rect().center());
    send(plug, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(plug, QEvent::MouseMove, middleOf(window->pane()), Qt::LeftButton);
    ASSERT_TRUE(overlay->dragging());
    tree.mkdir("other");
    const TolvaneWindowPtr other = openWindow(tree.path("other"));
    ASSERT_TRUE(GUI_WAIT_FOR(!plug->isActiveWindow(), 2000));
    EXPECT_FALSE(overlay->dragging());
    send(plug, QEvent::MouseButtonRelease, middleOf(window->pane()), Qt::NoButton);
    EXPECT_EQ(second->linkFrom().get(), window.get()); // neither re-cabled nor detached
    EXPECT_TRUE(second->linkTo().empty());
}

TEST_F(Jacks, TheMenuNamesTheRoleAndActsOnTheCable)
{
    auto titles = [](QMenu* menu) {
        QStringList found;
        for (QAction* action : menu->actions())
            found << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return found;
    };
    std::unique_ptr<QMenu> menu(jack(window.get())->menu());
    EXPECT_EQ(titles(menu.get()),
              QStringList{QStringLiteral("Drag to another pane: this = FROM, target = TO")});
    EXPECT_FALSE(menu->actions().front()->isEnabled());

    window->linkQuiet(window.get(), second);
    menu.reset(jack(second)->menu());
    EXPECT_EQ(titles(menu.get()),
              (QStringList{QStringLiteral("This pane is TO"), QStringLiteral("-"),
                           QStringLiteral("Mirror: FROM enters folders too"),
                           QStringLiteral("Swap FROM \u21C4 TO"), QStringLiteral("Detach cable")}));
    QAction* mirror = menu->actions()[2];
    EXPECT_FALSE(mirror->isChecked());
    mirror->trigger();
    EXPECT_TRUE(second->linkMirror());
    menu.reset(jack(window.get())->menu());
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("This pane is FROM"));
    EXPECT_TRUE(menu->actions()[2]->isChecked()); // a TO pane of it mirrors

    menu->actions()[3]->trigger(); // swap
    EXPECT_EQ(second->linkTo().size(), 1u);
    EXPECT_EQ(window->linkFrom().get(), second);
    menu.reset(jack(window.get())->menu());
    menu->actions()[4]->trigger(); // detach
    EXPECT_TRUE(second->linkTo().empty());
}

TEST_F(Jacks, RestingOnACabledJackShowsTheCablesUntilThePointerLeaves)
{
    auto enter = [](JackView* plug) {
        QEnterEvent event(QPointF(8, 8), QPointF(plug->mapTo(plug->window(), QPoint(8, 8))),
                          QPointF(plug->mapToGlobal(QPoint(8, 8))));
        QApplication::sendEvent(plug, &event);
    };
    ASSERT_TRUE(GUI_WAIT_FOR(overlay->alpha() == 0, 2000)); // the set-up's own fade is over
    ASSERT_TRUE(jack(window.get())->isActiveWindow());
    enter(jack(window.get())); // no cable: nothing shows
    EXPECT_EQ(overlay->alpha(), 0);

    window->linkQuiet(window.get(), second);
    ASSERT_TRUE(GUI_WAIT_FOR(overlay->alpha() == 0, 2000));
    enter(jack(second));
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_FALSE(overlay->fadePending()); // it stays while the pointer rests there
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(jack(second), &leave);
    EXPECT_TRUE(overlay->fadePending());
}

TEST_F(Jacks, AJackThatMovesWhileTheCablesShowLeavesNothingBehind)
{
    // The pixels the window shows in `area` of the overlay that differ from the window
    // painted afresh (overlay included).
    QWidget* frame = window->frame();
    auto stale = [&](const QRegion& area) {
        const QImage shown = frame->screen()->grabWindow(frame->winId()).toImage();
        const QImage fresh = frame->grab().toImage();
        if (shown.size() != fresh.size())
            return -1;
        int count = 0;
        for (const QRect& rect : area.translated(overlay->mapTo(frame, QPoint())) & fresh.rect())
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    count += shown.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
        return count;
    };
    // The TO pane's title shrinks while its cable shows, so its jack moves left along the
    // header; the part of the old cable below the header lies over views that do not
    // repaint by themselves.
    PaneHeader* header = second->pane()->header();
    header->showTitle(QStringLiteral("a folder with a rather long name"));
    settle();
    window->linkQuiet(window.get(), second);
    overlay->showCables(std::nullopt);
    settle();
    const QPointF from = overlay->jack(window.get()).value();
    const QPointF before = overlay->jack(second).value();
    header->showTitle(QStringLiteral("b"));
    ASSERT_TRUE(GUI_WAIT_FOR(overlay->jack(second)->x() < before.x() - 40, 2000));
    settle();
    const QRegion cables =
        CableOverlay::cableRegion(from, before) | CableOverlay::cableRegion(from, *overlay->jack(second));
    EXPECT_EQ(stale(cables), 0); // the cable has followed its jack

    overlay->scheduleFade(0);
    ASSERT_TRUE(GUI_WAIT_FOR(overlay->alpha() == 0, 2000));
    settle();
    EXPECT_EQ(stale(cables), 0); // and nothing of either is left
}

TEST_F(Jacks, TheOverlayStaysAboveThePanesAfterTheirTreeChanges)
{
    QWidget* content = window->frame()->contentView();
    auto above = [&] {
        const QObjectList children = content->children();
        return children.indexOf(overlay) > children.indexOf(window->paneContainer());
    };
    EXPECT_TRUE(above());
    window->splitPaneDown();
    window->closeActivePane();
    settle();
    EXPECT_TRUE(above());
    EXPECT_EQ(overlay->geometry(), content->rect());
}

} // namespace
