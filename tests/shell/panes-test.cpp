/*
 * Drives a real window through splitting, closing, activating and linking panes, and checks the
 * outcome both in the pane objects and in the widgets: the splitter tree, the header controls, the
 * window title and the sidebar row. A TolvaneWindow is at once a window and its own first pane, so
 * calls made on `window` may be carried out by a different pane, the one that is active. Adding or
 * splitting a pane makes the new one active, which is why the tests fetch it from
 * TolvaneWindow::activeHost() right afterwards, before another call can change the answer. Where
 * positions or sizes are compared, settle() runs first.
 */
#include "tolvane/platform/ui/segmented-control.h"
#include "tolvane/platform/ui/ui-label.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/jack-view.h"
#include "tolvane/shell/pane-header.h"
#include "tolvane/shell/pane-view.h"
#include "tolvane/shell/sidebar-view.h"

#include "tests/support/fake-volumes.h"
#include "tests/support/gui-test.h"

#include <QFontMetrics>
#include <QSplitter>
#include <QToolButton>

namespace {

// Gives each test a fresh window on folder "a", with "b" beside it as a second place to go. The
// tests start from exactly one pane, whose host is the window object itself.
class Panes : public GuiTest {
protected:
    void SetUp() override
    {
        // Both folders must exist before use: "a" is opened on the next lines, and "b" is the
        // target of later navigation.
        tree.mkdir("a");
        tree.mkdir("b");
        window = openWindow(tree.path("a"));
    }

    /// The view that fills the pane container.
    QWidget* top() const
    {
        // Only direct children count. A recursive search would also return the splitters and views
        // nested below, so the container would never seem to have a single occupant.
        const QList<QWidget*> children =
            window->paneContainer()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // Anything but exactly one child gives nullptr, so a splitter left behind beside the
        // surviving view makes the comparing test fail instead of picking one of the two.
        return children.size() == 1 ? children.front() : nullptr;
    }

    // Lists the panes in the order of paneViews(), which is the order on screen and not the order
    // of creation. Comparing it with an expected vector therefore checks both which panes exist
    // and where they sit.
    std::vector<TolvaneWindow*> hosts() const
    {
        std::vector<TolvaneWindow*> found;
        for (PaneView* view : window->paneViews())
            found.push_back(view->host());
        return found;
    }

    // Uses isHidden() rather than isVisible(), so the answer tells whether the button itself was
    // hidden and does not depend on its parents being on screen.
    static bool closeShown(PaneView* view) { return !view->header()->closeButton()->isHidden(); }

    TolvaneWindowPtr window;
};

TEST_F(Panes, AWindowStartsAsItsOwnSinglePane)
{
    ASSERT_EQ(window->panes().size(), 1u);
    EXPECT_EQ(window->panes().front().get(), window.get());
    EXPECT_EQ(TolvaneWindow::activeHost(), window.get());
    EXPECT_EQ(top(), window->paneViews().front());
    EXPECT_FALSE(closeShown(window->paneViews().front()));
    EXPECT_EQ(window->pane()->header()->label()->text(), QStringLiteral("a"));
}

// A split in the direction the splitter already has joins that splitter instead of nesting a new
// one, so the top widget must hold three children directly.
TEST_F(Panes, SplitRightTwiceGivesThreePanesSideBySide)
{
    window->addPane();
    TolvaneWindow* second = TolvaneWindow::activeHost();
    window->splitPane(window.get(), true); // the newest sits right after the pane that was split
    TolvaneWindow* third = TolvaneWindow::activeHost();
    settle();

    auto* split = qobject_cast<QSplitter*>(top());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->orientation(), Qt::Horizontal);
    ASSERT_EQ(split->count(), 3);
    // addPane() gives {window, second}; splitting the first pane then inserts after it, giving
    // {window, third, second}.
    EXPECT_EQ(hosts(), (std::vector<TolvaneWindow*>{window.get(), third, second}));
    EXPECT_EQ(window->panes().size(), 3u);
    EXPECT_NE(third, second);
    for (TolvaneWindow* pane : {second, third}) {
        EXPECT_EQ(pane->rootNode(), window->rootNode()); // the node tree is shared
        EXPECT_EQ(pane->currentMode(), ViewMode::list);
        EXPECT_TRUE(pane->navHistory().empty());
    }
    // Dividers at one third and two thirds of the width.
    const int width = split->width();
    // For a width of 900 the second pane should start near 300 and the third near 600. The
    // tolerance of 2 leaves room for the divider handles and integer division.
    EXPECT_NEAR(split->widget(1)->x(), width / 3, 2);
    EXPECT_NEAR(split->widget(2)->x(), 2 * width / 3, 2);
    for (PaneView* view : window->paneViews())
        EXPECT_TRUE(closeShown(view));
}

// A split across the direction of the existing splitter cannot join it. The pane being split is
// replaced in its slot by a new vertical splitter that holds the old pane above and the new one
// below, while the pane on the right keeps its place in the outer splitter.
TEST_F(Panes, SplitDownInsideASideBySideSplitNestsAStack)
{
    window->addPane();
    TolvaneWindow* right = TolvaneWindow::activeHost();
    window->splitPane(window.get(), false);
    TolvaneWindow* below = TolvaneWindow::activeHost();
    settle();

    auto* outer = qobject_cast<QSplitter*>(top());
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->count(), 2);
    EXPECT_EQ(outer->orientation(), Qt::Horizontal);
    // Slot 0 held the window's own pane before the split, so the stack has to appear there and not
    // at the end.
    auto* stack = qobject_cast<QSplitter*>(outer->widget(0));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->orientation(), Qt::Vertical);
    EXPECT_EQ(qobject_cast<PaneView*>(stack->widget(0))->host(), window.get());
    EXPECT_EQ(qobject_cast<PaneView*>(stack->widget(1))->host(), below);
    EXPECT_EQ(qobject_cast<PaneView*>(outer->widget(1))->host(), right);
    EXPECT_NEAR(stack->widget(1)->y(), stack->height() / 2, 2);
}

TEST_F(Panes, ClosingOneOfTwoCollapsesTheSplit)
{
    window->addPane();
    TolvaneWindow* second = TolvaneWindow::activeHost();
    // Closing may destroy the pane, after which `second` must not be dereferenced. A weak pointer
    // can still be asked whether the object is gone, and does not keep it alive.
    std::weak_ptr<TolvaneWindow> gone = second->weak_from_this();
    window->closeActivePane();
    settle();

    EXPECT_EQ(TolvaneWindow::activeHost(), window.get());
    EXPECT_EQ(window->panes().size(), 1u);
    // With one pane left the container holds the view directly; a splitter with a single child
    // would fail here.
    ASSERT_EQ(top(), window->paneViews().front());
    EXPECT_EQ(window->paneViews().front()->host(), window.get());
    EXPECT_FALSE(closeShown(window->paneViews().front()));
    EXPECT_TRUE(gone.expired()); // nothing else held the closed pane
}

// The window object outlives its role as a pane: once its own pane is closed, `window` still owns
// the container and the list of panes, and forwards its actions to one that remains.
TEST_F(Panes, TheWindowsOwnFirstPaneCanBeClosed)
{
    window->addPane();
    TolvaneWindow* second = TolvaneWindow::activeHost();
    window->splitPane(second, true);
    TolvaneWindow* third = TolvaneWindow::activeHost();
    // Made active first, so that the close also has to choose a new active pane. The order is
    // {window, second, third} at this point, which leaves `second` as the first.
    window->setActivePane(window.get());
    window->closePane(window.get());
    settle();

    EXPECT_EQ(hosts(), (std::vector<TolvaneWindow*>{second, third}));
    EXPECT_EQ(TolvaneWindow::activeHost(), second); // the first remaining pane
    EXPECT_EQ(window->routed(), second);
    auto* split = qobject_cast<QSplitter*>(top());
    ASSERT_NE(split, nullptr);
    // The freed space is shared out evenly: at a width of 900 the divider moves to about 450.
    EXPECT_NEAR(split->widget(1)->x(), split->width() / 2, 2);
}

// Covers two refusals: a window keeps its last pane, whichever close call is used, and it neither
// splits nor closes a pane that belongs to another window.
TEST_F(Panes, RequestsThatCannotBeCarriedOutChangeNothing)
{
    window->closeActivePane(); // the last pane
    window->closePane(window.get());
    EXPECT_EQ(window->paneViews().size(), 1u);

    TolvaneWindowPtr other = openWindow(tree.path("b"));
    window->splitPane(other.get(), true); // a pane of another window
    window->closePane(other.get());
    EXPECT_EQ(window->paneViews().size(), 1u);
    EXPECT_EQ(other->paneViews().size(), 1u);
}

using CommandOpen = GuiTest;

// Uses the plain fixture because the volumes must be in place before the window opens. The first
// drive opens a follower pane, later drives reuse it, and closing it makes the next drive start a
// new one.
TEST_F(CommandOpen, DrivesGoToOneFollowerUntilItCloses)
{
    const std::string one = tree.mkdir("vol1");
    const std::string two = tree.mkdir("vol2");
    FakeVolumes::get().mount(one, "/dev/sdb1", 1000, 500);
    FakeVolumes::get().mount(two, "/dev/sdc1", 1000, 500);
    // Declared before the window pointer, so it is destroyed after it: locals go in reverse order.
    SysCallsOverride volumes(FakeVolumes::calls());
    TolvaneWindowPtr window = openWindow(tree.mkdir("a"));

    window->cmdOpen(one);
    ASSERT_EQ(window->panes().size(), 2u);
    // A shared pointer keeps this follower alive after its pane is closed. The later comparison
    // with the new follower then cannot be upset by a new object that reuses the same address.
    TolvaneWindowPtr follower = window->driveFollower();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->rootPath(), one);
    EXPECT_EQ(follower->currentMode(), ViewMode::list);
    EXPECT_EQ(window->rootPath(), tree.path("a")); // the pane opened from stays

    // Opening the drive made the follower active; the command is now given from the original pane
    // again, so reuse is not just a matter of navigating the active pane.
    window->setActivePane(window.get());
    window->cmdOpen(two); // the follower moves, with a history entry
    EXPECT_EQ(window->panes().size(), 2u);
    EXPECT_EQ(follower->rootPath(), two);
    EXPECT_EQ(follower->navHistory(), (std::vector<std::string>{one}));

    window->closePane(follower.get());
    window->cmdOpen(one); // a new follower, in a new pane
    EXPECT_EQ(window->panes().size(), 2u);
    ASSERT_NE(window->driveFollower(), nullptr);
    EXPECT_NE(window->driveFollower(), follower);

    // Another folder opens in a new pane beside the active pane.
    window->setActivePane(window.get());
    window->cmdOpen(tree.mkdir("b"));
    EXPECT_EQ(window->panes().size(), 3u);
    EXPECT_EQ(TolvaneWindow::activeHost()->rootPath(), tree.path("b"));
    // The closed follower is waited for as well, since the test still holds it. Both scans have to
    // end before the locals, the override among them, go away.
    EXPECT_TRUE(
        GUI_WAIT_FOR(!follower->scanPendingGen() && !window->driveFollower()->scanPendingGen(), 10000));
}

TEST_F(Panes, ClosingTheDriveFollowerForgetsIt)
{
    window->addPane();
    // Held by a shared pointer so that the nullptr below must come from the close itself and not
    // from the object having died.
    TolvaneWindowPtr follower = TolvaneWindow::activeHost()->shared_from_this();
    window->setDriveFollower(follower);
    window->closePane(follower.get());
    EXPECT_EQ(window->driveFollower(), nullptr);
}

TEST_F(Panes, ActivePaneTintsItsHeaderAndTitlesTheWindow)
{
    window->addPane();
    TolvaneWindow* second = TolvaneWindow::activeHost();
    second->setTitle(QStringLiteral("second"));
    PaneView* first = window->paneViews()[0];
    PaneView* other = window->paneViews()[1];

    // A press inside the first pane's content makes it active; the press goes on.
    QTest::mouseClick(window->contentBox(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(TolvaneWindow::activeHost(), window.get());
    EXPECT_GT(first->header()->tint().alpha(), 0);
    EXPECT_EQ(other->header()->tint().alpha(), 0);

    // The other button is used here, so activation is checked for right clicks as well as left
    // ones.
    QTest::mouseClick(second->contentBox(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(TolvaneWindow::activeHost(), second);
    EXPECT_EQ(first->header()->tint().alpha(), 0);
    EXPECT_GT(other->header()->tint().alpha(), 0);
    EXPECT_EQ(window->frame()->windowTitle(), QStringLiteral("second"));
    // The first pane keeps its own title in its header.
    EXPECT_EQ(first->header()->label()->text(), QStringLiteral("a"));
}

// Two paths to the same change: a header control acts on the pane it belongs to even while another
// is active, whereas a call on the window goes to the active pane.
TEST_F(Panes, HeaderControlSwitchesItsOwnPaneAndTheMenuTheActiveOne)
{
    window->addPane();
    TolvaneWindow* second = TolvaneWindow::activeHost();
    PaneView* first = window->paneViews()[0];

    // modeChanged() takes no mode, so the segment has to be selected before it is called. Segment
    // 0 stands for icon and segment 2 for column.
    first->header()->seg()->setSelectedSegment(0);
    first->header()->modeChanged();
    EXPECT_EQ(window->currentMode(), ViewMode::icon);
    EXPECT_EQ(second->currentMode(), ViewMode::list);

    window->switchMode(ViewMode::column); // routed to the active pane
    EXPECT_EQ(second->currentMode(), ViewMode::column);
    EXPECT_EQ(window->currentMode(), ViewMode::icon);
    EXPECT_EQ(window->paneViews()[1]->header()->seg()->selectedSegment(), 2);
    EXPECT_EQ(first->header()->seg()->selectedSegment(), 0);
}

TEST_F(Panes, SplitKeepsTheModeAndOpenToTheRightIsAList)
{
    window->rebuildMode(ViewMode::peek);
    window->addPane();
    TolvaneWindow* split = TolvaneWindow::activeHost();
    EXPECT_EQ(split->currentMode(), ViewMode::peek);

    // `split` is active when this is called, so the new pane lands after it. Unlike addPane(), it
    // starts as a list rather than in peek mode.
    TolvaneWindow* opened = window->openPaneRight(tree.path("b"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->currentMode(), ViewMode::list);
    EXPECT_EQ(opened->rootPath(), tree.path("b"));
    EXPECT_FALSE(opened->isComputerRoot());
    EXPECT_TRUE(opened->navHistory().empty());
    EXPECT_EQ(TolvaneWindow::activeHost(), opened);
    EXPECT_EQ(hosts(), (std::vector<TolvaneWindow*>{window.get(), split, opened}));
}

TEST_F(Panes, RoutingFollowsTheActivePaneOfTheSameWindowOnly)
{
    // A null result means there is nothing to forward to and the window handles the call itself.
    EXPECT_EQ(window->routed(), nullptr); // the window itself is active
    window->addPane();
    TolvaneWindow* second = TolvaneWindow::activeHost();
    EXPECT_EQ(window->routed(), second);
    EXPECT_EQ(second->routed(), nullptr); // a pane object never forwards

    // The active host is shared by all windows. Opening `other` takes it away from `window`, which
    // must then fall back to its own first pane and not to `second`.
    TolvaneWindowPtr other = openWindow(tree.path("b"));
    EXPECT_EQ(TolvaneWindow::activeHost(), other.get());
    EXPECT_EQ(window->routed(), nullptr);
    window->switchMode(ViewMode::icon);
    EXPECT_EQ(window->currentMode(), ViewMode::icon); // its own first pane took it
    EXPECT_EQ(second->currentMode(), ViewMode::list);
}

} // namespace

TEST_F(Panes, TitleAndSidebarFollowTheActivePane)
{
    const auto sidebarPath = [this]() -> std::string {
        SidebarView* sidebar = window->sidebarView();
        const QModelIndexList rows = sidebar->outline()->selectionModel()->selectedRows();
        const SidebarItemPtr item = rows.isEmpty() ? nullptr : sidebar->itemAt(rows.front());
        return item != nullptr ? item->path : std::string("<none>");
    };
    window->addPane();
    TolvaneWindow* right = TolvaneWindow::activeHost();
    // The window's own pane, in columns, is closed: the right one is all that is left.
    window->setActivePane(window.get());
    // The pane is left in a different mode from the remaining one before it closes, so that title
    // and sidebar cannot go on following the closed pane unnoticed.
    window->switchMode(ViewMode::column);
    window->closeActivePane();
    ASSERT_EQ(TolvaneWindow::activeHost(), right);

    window->navigateTo(tree.root()); // the sidebar's Home row
    ASSERT_TRUE(GUI_WAIT_FOR(right->rootPath() == tree.root(), 3000));
    EXPECT_EQ(window->frame()->windowTitle(), right->title());
    EXPECT_EQ(sidebarPath(), tree.root());

    // Two steps up lead from the test tree's root to the computer root; the two goBack() calls
    // below undo them one by one.
    window->goUp();
    window->goUp();
    ASSERT_TRUE(right->isComputerRoot());
    EXPECT_EQ(window->frame()->windowTitle(), right->title());
    EXPECT_EQ(sidebarPath(), "/");

    // Back in the remaining pane: the sidebar follows it too.
    window->goBack();
    window->goBack();
    ASSERT_TRUE(GUI_WAIT_FOR(right->rootPath() == tree.root(), 3000));
    EXPECT_EQ(sidebarPath(), tree.root());
    EXPECT_EQ(window->frame()->windowTitle(), right->title());

    // A second pane made active hands the title bar and the sidebar to it.
    window->addPane();
    TolvaneWindow* third = TolvaneWindow::activeHost();
    third->navigateLocal(tree.path("b"));
    EXPECT_EQ(window->frame()->windowTitle(), QStringLiteral("b"));
    // Folder "b" has no row in the sidebar, so the selection is cleared instead of staying on the
    // previous pane's row.
    EXPECT_EQ(sidebarPath(), "<none>");
    window->setActivePane(right);
    EXPECT_EQ(window->frame()->windowTitle(), right->title());
    EXPECT_EQ(sidebarPath(), tree.root());
}

TEST_F(Panes, TheCloseButtonNamesItsKeysAsTheMenusDo)
{
    EXPECT_EQ(window->pane()->header()->closeButton()->toolTip(),
              QStringLiteral("Close this split (Ctrl+Shift+W)"));
}

TEST_F(Panes, ALongTitleGivesWayBeforeTheBadgeAndTheButtons)
{
    const TolvaneWindowPtr w =
        openWindow(tree.mkdir("A folder with a really quite remarkably long name indeed"));
    w->addPane();
    TolvaneWindow* right = TolvaneWindow::activeHost();
    // Linking gives both headers a badge, which puts title, badge and buttons in competition for
    // the width.
    w->link(w.get(), right);
    settle();
    PaneView* from = w->pane();
    auto* split = qobject_cast<QSplitter*>(from->parentWidget());
    ASSERT_NE(split, nullptr);
    const auto whole = [](QWidget* control) { return control->width() == control->sizeHint().width(); };
    // Down to the width where the title has no room left the badges stay whole; below it
    // they are cut before any button.
    for (const int width : {385, 320, 300, 280, 260}) {
        // The two panes share the frame's width, so the frame changes by twice what one pane
        // needs: going from 500 to 385 takes 2 * (385 - 500) = -230. setSizes() then fixes the
        // exact width.
        w->frame()->resize(w->frame()->width() + 2 * (width - from->width()), 600);
        settle();
        split->setSizes({width, split->width() - split->handleWidth() - width});
        settle();
        ASSERT_EQ(from->width(), width);
        for (PaneView* view : w->paneViews()) {
            PaneHeader* header = view->header();
            ASSERT_EQ(header->width(), view->width());
            UiLabel* title = header->label();
            UiLabel* badge = header->badge();
            SCOPED_TRACE(badge->text().toStdString() + " at " + std::to_string(width));
            ASSERT_TRUE(badge->isVisible());
            // The title is too narrow for its text at every width tried, which makes sure the
            // header really is short of room.
            EXPECT_LT(title->width(), QFontMetrics(title->font()).horizontalAdvance(title->text()));
            const int text = QFontMetrics(badge->font()).horizontalAdvance(badge->text());
            if (width >= 300) {
                EXPECT_GE(badge->width(), text);
            }
            if (badge->width() < text) {
                EXPECT_EQ(title->width(), 0) << "the badge is cut only once the title is gone";
            }
            for (QWidget* control :
                 {static_cast<QWidget*>(header->seg()), static_cast<QWidget*>(header->jack()),
                  static_cast<QWidget*>(header->closeButton())})
                EXPECT_TRUE(whole(control)) << control->metaObject()->className();
            for (QToolButton* button : header->findChildren<QToolButton*>())
                EXPECT_TRUE(whole(button)) << button->toolTip().toStdString();
            // QRect::right() is x + width - 1. In a header 300 wide the button's last pixel is
            // 291, which leaves 8 pixels free at the edge.
            EXPECT_EQ(header->closeButton()->geometry().right(), header->width() - 1 - 8);
        }
    }
    EXPECT_EQ(from->header()->badge()->text(), QStringLiteral("FROM \u2192"));

    // With room to spare the title is whole and the controls follow it; the room left over
    // goes before the close button.
    w->frame()->resize(w->frame()->width() + 2 * (700 - from->width()), 600);
    settle();
    PaneHeader* header = from->header();
    EXPECT_EQ(header->label()->width(), header->label()->sizeHint().width());
    // The + 1 steps past the label's last pixel and the 6 is the gap: a label ending at pixel 109
    // puts the control at 116.
    EXPECT_EQ(header->seg()->x(), header->label()->geometry().right() + 1 + 6);
    EXPECT_EQ(header->closeButton()->geometry().right(), header->width() - 1 - 8);
}
