/*
 * Runs the list and column views inside real pane windows, where navigation, mode switches and
 * splits replace the view while scans and folder reads are still going on. Because a view can be
 * replaced at such moments, the tests look it up again after each change instead of keeping an old
 * pointer, and wait for the pane's scan to settle before they judge what is shown.
 */
#include "tolvane/views/column-source.h"
#include "tolvane/views/column-view.h"
#include "tolvane/views/list-source.h"
#include "tolvane/views/list-view.h"

#include "tolvane/platform/ui/ui-discard.h"

#include "tests/support/gui-test.h"
#include "tests/views/view-fixture.h"

#include <QApplication>

namespace {

// Searches only the direct children of the content box, so a view nested deeper is not picked up
// by mistake. Returns null when the pane shows no view of this type, which callers must expect
// after a mode change or during navigation.
template <typename View> View* viewOf(const TolvaneWindow& pane)
{
    return pane.contentBox()->findChild<View*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

class PaneViews : public GuiTest {};

TEST_F(PaneViews, ListAndColumnModesShowTheirViewsAndADoubleClickedFolderOpensInThePane)
{
    tree.mkdir("Projects/site");
    const TolvaneWindowPtr window = openWindow(tree.root(), ViewMode::list);
    TolvaneOutlineView* outline = viewOf<TolvaneOutlineView>(*window);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(GUI_WAIT_FOR(outline->hasFocus(), 5000));
    ListSource* source = outline->source();
    ASSERT_EQ(source->nodeAt(source->index(0, 0))->name, "Projects");

    const QPoint at = outline->visualRect(source->index(0, 0)).center();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, at);
    // The path, the pending scan and the root node need not change together, so all three are
    // awaited; the path alone could match while the old tree is still in place.
    ASSERT_TRUE(GUI_WAIT_FOR(window->rootPath() == tree.path("Projects") && !window->scanPendingGen() &&
                                 window->rootNode()->path == tree.path("Projects"),
                             10000));
    EXPECT_EQ(window->navHistory(), (std::vector<std::string>{tree.root()}));
    // An outline of the previous folder would also be found by type. Comparing its root node with
    // the window's makes sure that the view belongs to the new tree.
    ASSERT_TRUE(
        GUI_WAIT_FOR(viewOf<TolvaneOutlineView>(*window) != nullptr &&
                         viewOf<TolvaneOutlineView>(*window)->source()->rootNode() == window->rootNode(),
                     10000));

    window->switchMode(ViewMode::column);
    settle();
    TolvaneBrowser* browser = viewOf<TolvaneBrowser>(*window);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source()->nodeAt(browser->source()->index(0, 0))->name, "site");
}

TEST_F(PaneViews, AnExpansionThatLandsAfterThePaneMovedOnShowsNowhere)
{
    tree.write("Projects/site/index.html", "x");
    tree.write("Other/readme", "y");
    const TolvaneWindowPtr window = openWindow(tree.root(), ViewMode::list);
    TolvaneOutlineView* outline = viewOf<TolvaneOutlineView>(*window);
    ASSERT_NE(outline, nullptr);
    ReadGate gate(tree.path("Projects"));
    gate.hold();
    // Other sorts before Projects, so the folder to expand is row 1.
    const QModelIndex projects = outline->source()->index(1, 0);
    ASSERT_EQ(outline->source()->nodeAt(projects)->name, "Projects");
    outline->expand(projects);
    // The read must have started before the pane navigates away, or there would be no late landing
    // to test.
    ASSERT_TRUE(GUI_WAIT_FOR(gate.reads() == 1, 3000));

    window->navigateLocal(tree.path("Other"));
    ASSERT_TRUE(GUI_WAIT_FOR(!window->scanPendingGen(), 3000));
    gate.release();
    // The old view's read lands on nothing: the pane shows its new folder alone.
    const auto rowsShown = [&] {
        TolvaneOutlineView* shown = viewOf<TolvaneOutlineView>(*window);
        return shown == nullptr ? Texts{} : rowTexts(*shown->source());
    };
    // The awaited condition is the failure, so a passing run uses the full 300 ms. The empty check
    // comes first because front() needs at least one row.
    EXPECT_FALSE(GUI_WAIT_FOR(rowsShown().empty() || rowsShown().front() != "readme", 300));
    EXPECT_EQ(rowsShown().front(), "readme");
    EXPECT_EQ(window->rootNode()->path, tree.path("Other"));
}

TEST_F(PaneViews, TheKeyboardStaysWithTheActivePaneWhenThePanesChange)
{
    // Four folders give three Down presses rows to move over in the view.
    for (const char* name : {"a/one", "a/two", "a/three", "a/four"})
        tree.mkdir(name);
    const TolvaneWindowPtr window = openWindow(tree.path("a"), ViewMode::list);
    ASSERT_TRUE(GUI_WAIT_FOR(uiHoldsFocus(window->contentBox()), 5000));
    const auto keysGoToTheActivePane = [&](const char* step) {
        settle();
        // Looked up anew at each step, because adding, splitting and closing panes change which
        // one is active.
        TolvaneWindow* active = TolvaneWindow::activeHost();
        EXPECT_TRUE(uiHoldsFocus(active->contentBox())) << step;
        // Arrow keys move in the pane's view, never along the sidebar's rows.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        settle();
        for (const TolvaneWindowPtr& pane : window->panes())
            EXPECT_EQ(pane->rootPath(), tree.path("a")) << step;
    };
    window->addPane();
    keysGoToTheActivePane("split to the right");
    window->switchMode(ViewMode::column); // the new pane, not the window's own
    keysGoToTheActivePane("the new pane in columns");
    window->splitPaneDown();
    keysGoToTheActivePane("split down");
    window->switchMode(ViewMode::icon);
    keysGoToTheActivePane("icons");
    // Three panes are open by now, so the two closings leave two and then one, and each time the
    // focus has to pass to a remaining pane.
    window->closeActivePane();
    keysGoToTheActivePane("closed");
    window->closeActivePane();
    keysGoToTheActivePane("closed again");
}
