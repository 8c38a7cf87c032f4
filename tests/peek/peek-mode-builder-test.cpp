/*
 * Opens windows in peek mode and checks which items the view gets and how long it lives. The view
 * is looked up below the window's content box after each switch, since a switch of mode replaces
 * it.
 */
#include "tolvane/peek/peek-card.h"
#include "tolvane/peek/peek-mode-view.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/platform/ui/ui-animation.h"

#include "tests/support/gui-test.h"

#include <QPointer>
#include <QScrollArea>

namespace {

class PeekModeBuilderTest : public GuiTest {
protected:
    // The time scale is global, so the destructor puts it back to 1 for the tests that follow.
    PeekModeBuilderTest() { uiAnim::setTimeScale(0); }
    ~PeekModeBuilderTest() override { uiAnim::setTimeScale(1); }

    // Gives null without a content box and while another mode is shown.
    static PeekModeView* peekViewOf(const TolvaneWindow& window)
    {
        return window.contentBox() ? window.contentBox()->findChild<PeekModeView*>() : nullptr;
    }
};

} // namespace

TEST_F(PeekModeBuilderTest, PeekModeShowsTheFirstThousandItemsOfThePanesFolder)
{
    const std::string folder = tree.mkdir("big");
    for (int i = 1200; i >= 1; --i)
        tree.write("big/f" + std::to_string(i), "");
    tree.write("big/.hidden", "");
    const TolvaneWindowPtr window = openWindow(folder, ViewMode::peek);
    PeekModeView* view = peekViewOf(*window);
    ASSERT_NE(view, nullptr);
    // The 1200 files are sorted by number before the cut, which leaves f1 to f1000; the dot file
    // takes no place.
    ASSERT_EQ(view->items().size(), 1000u);
    EXPECT_EQ(view->items().front().name, "f1");
    EXPECT_EQ(view->items()[9].name, "f10");
    EXPECT_EQ(view->items().back().name, "f1000");
    EXPECT_EQ(view->folderName(), "big");
}

TEST_F(PeekModeBuilderTest, EachSwitchToPeekMakesANewRenderedView)
{
    tree.write("small/a.txt", "");
    tree.mkdir("small/b");
    const TolvaneWindowPtr window = openWindow(tree.path("small"), ViewMode::peek);
    // A QPointer turns null when its object is deleted, which is how the test sees the old view
    // go.
    QPointer<PeekModeView> first = peekViewOf(*window);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(GUI_WAIT_FOR(first->renderCount() == 1, 2000));
    EXPECT_EQ(first->items().size(), 2u);

    // Another mode and back makes a new view; nothing of the old one is reused.
    window->switchMode(ViewMode::list);
    settle();
    EXPECT_TRUE(first.isNull());
    window->switchMode(ViewMode::peek);
    settle();
    ASSERT_NE(peekViewOf(*window), nullptr);
    EXPECT_TRUE(GUI_WAIT_FOR(peekViewOf(*window)->renderCount() == 1, 2000));
}
