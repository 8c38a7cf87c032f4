/*
 * Launches an AppDelegate in the test process: each test builds one from paths or for the computer
 * root, calls applicationDidFinishLaunching and then inspects the windows it holds. Folder
 * contents arrive after that call returns, so a test that looks at rows first waits for the
 * pending scan to clear. The key window, the list of browser windows and the bring-to-front flag
 * are read through static functions, so they belong to the process and not to one delegate.
 */
#include "tolvane/shell/app-delegate.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/views/cards/card-pipeline.h"

#include "tests/support/gui-test.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>

namespace {

using AppDelegateTest = GuiTest;

TEST_F(AppDelegateTest, OneWindowPerFolderInTheLaunchMode)
{
    // withPaths is given no view mode, so the column mode expected below can only come from these
    // recorded arguments; they have to be set before the launch.
    appRecordArguments({"tolvane", "--view", "3", tree.mkdir("a"), tree.mkdir("b")});
    tree.write("b/one.txt", "1");
    AppDelegate delegate = AppDelegate::withPaths({tree.path("a"), tree.path("b")});
    delegate.applicationDidFinishLaunching();

    // The windows show before their folders are read; the rows follow when the reads land.
    ASSERT_EQ(delegate.windows().size(), 2u);
    EXPECT_TRUE(delegate.windows()[1]->frame()->isVisible());
    EXPECT_TRUE(delegate.windows()[1]->scanPendingGen().has_value());
    ASSERT_TRUE(GUI_WAIT_FOR(!delegate.windows()[1]->scanPendingGen(), 5000));
    ASSERT_EQ(delegate.windows()[1]->rootNode()->children.size(), 1u);
    EXPECT_EQ(delegate.windows()[1]->rootNode()->children[0]->name, "one.txt");

    ASSERT_EQ(delegate.windows().size(), 2u);
    EXPECT_EQ(delegate.windows()[0]->rootPath(), tree.path("a"));
    EXPECT_EQ(delegate.windows()[1]->rootPath(), tree.path("b"));
    for (const TolvaneWindowPtr& window : delegate.windows()) {
        EXPECT_EQ(window->currentMode(), ViewMode::column);
        EXPECT_FALSE(window->isComputerRoot());
        EXPECT_TRUE(window->frame()->isVisible());
        EXPECT_NE(window->sidebarView(), nullptr);
    }
    EXPECT_EQ(TolvaneWindow::keyWindow(), delegate.windows()[1].get()); // the last one opened
    EXPECT_EQ(TolvaneWindow::browserWindows().size(), 2u);
    EXPECT_TRUE(BrowserFrame::bringsToFront());
    // This Qt setting is what lets exec() return by itself in the test that closes the last
    // window.
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

TEST_F(AppDelegateTest, NoFolderOpensTheComputerRootInListMode)
{
    appRecordArguments({"tolvane"});
    AppDelegate delegate = AppDelegate::withComputerRoot(true);
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(delegate.windows().size(), 1u);
    const TolvaneWindowPtr& window = delegate.windows().front();
    EXPECT_TRUE(window->isComputerRoot());
    EXPECT_EQ(window->rootPath(), "/");
    EXPECT_EQ(window->currentMode(), ViewMode::list);
    // Compared with the root node's own name, so the test holds whatever that name is on the
    // machine.
    EXPECT_EQ(window->frame()->windowTitle().toStdString(), window->rootNode()->name);
}

TEST_F(AppDelegateTest, AMissingFolderStillOpensAWindow)
{
    AppDelegate delegate = AppDelegate::withPaths({tree.path("gone")});
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(delegate.windows().size(), 1u);
    EXPECT_EQ(delegate.windows().front()->rootPath(), tree.path("gone"));
    EXPECT_TRUE(delegate.windows().front()->rootNode()->children.empty());
}

TEST_F(AppDelegateTest, AnEmptyBackgroundVariableStillKeepsTheBackground)
{
    ::setenv("TOLVANE_BACKGROUND", "", 1);
    AppDelegate delegate = AppDelegate::withPaths({tree.mkdir("a")});
    delegate.applicationDidFinishLaunching();
    EXPECT_FALSE(BrowserFrame::bringsToFront());
    EXPECT_TRUE(delegate.windows().front()->frame()->testAttribute(Qt::WA_ShowWithoutActivating));
    // The key window is the program's own record: it is set even though the frame was shown
    // without activating.
    EXPECT_EQ(TolvaneWindow::keyWindow(), delegate.windows().front().get());
}

TEST_F(AppDelegateTest, ClosingTheLastWindowEndsTheApplication)
{
    AppDelegate delegate = AppDelegate::withPaths({tree.mkdir("a"), tree.mkdir("b")});
    delegate.applicationDidFinishLaunching();
    // Both pointers are taken up front, so the second close does not rely on the list keeping its
    // indexes after the first.
    TolvaneWindow* first = delegate.windows()[0].get();
    TolvaneWindow* second = delegate.windows()[1].get();
    bool oneLeft = false;
    bool timedOut = false;
    // A zero timer fires only once exec() handles events, so both closes happen inside the running
    // loop and the last one can end it.
    QTimer::singleShot(0, [&] {
        first->frame()->close();
        oneLeft = TolvaneWindow::browserWindows().size() == 1;
        second->frame()->close();
    });
    // If the loop does not end by itself, this stops it after ten seconds with code 1, so the test
    // fails instead of hanging.
    QTimer::singleShot(10000, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // The event loop ends by itself once the last window has closed.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(oneLeft);
    EXPECT_TRUE(TolvaneWindow::browserWindows().empty());
}

TEST_F(AppDelegateTest, TheCardsChangedSignalRefreshesEveryWindow)
{
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        GTEST_SKIP() << "no session bus";
    AppDelegate delegate = AppDelegate::withPaths({tree.mkdir("a"), tree.mkdir("b")});
    delegate.applicationDidFinishLaunching();
    // A higher generation later means a new scan of that window. Both must rise, so refreshing one
    // window is not enough.
    const std::int64_t first = delegate.windows()[0]->scanGeneration();
    const std::int64_t second = delegate.windows()[1]->scanGeneration();
    cardsChangedPost();
    EXPECT_TRUE(GUI_WAIT_FOR(delegate.windows()[0]->scanGeneration() > first &&
                                 delegate.windows()[1]->scanGeneration() > second,
                             10000));
}

} // namespace
