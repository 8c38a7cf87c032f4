#include "tolvane/views/column-source.h"
#include "tolvane/views/column-view.h"
#include "tolvane/views/list-source.h"
#include "tolvane/views/list-view.h"

#include "tests/support/gui-test.h"

namespace {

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
    EXPECT_TRUE(outline->hasFocus());
    ListSource* source = outline->source();
    ASSERT_EQ(source->nodeAt(source->index(0, 0))->name, "Projects");

    const QPoint at = outline->visualRect(source->index(0, 0)).center();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(GUI_WAIT_FOR(window->rootPath() == tree.path("Projects") && !window->scanPendingGen() &&
                                 window->rootNode()->path == tree.path("Projects"),
                             3000));
    EXPECT_EQ(window->navHistory(), (std::vector<std::string>{tree.root()}));
    ASSERT_TRUE(
        GUI_WAIT_FOR(viewOf<TolvaneOutlineView>(*window) != nullptr &&
                         viewOf<TolvaneOutlineView>(*window)->source()->rootNode() == window->rootNode(),
                     3000));

    window->switchMode(ViewMode::column);
    settle();
    TolvaneBrowser* browser = viewOf<TolvaneBrowser>(*window);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source()->nodeAt(browser->source()->index(0, 0))->name, "site");
}
