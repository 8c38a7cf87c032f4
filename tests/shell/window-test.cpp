/*
 * Drives navigation, history, scans and split panes of a browser window and checks what it shows
 * at each stage. Navigating changes `rootPath` at once, but the node tree follows only when the
 * scan lands, so a test either looks at the state in between or waits with `landed` first.
 * ScanGate widens that gap by holding back the listing of "/slow" paths on the scanning thread.
 * Its flag, counter and lock are static, because the replaced system call outlives any one gate.
 */
#include "tolvane/core/recents.h"
#include "tolvane/platform/sys-calls.h"
#include "tolvane/platform/ui/ui-toolbar.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/sidebar-view.h"

#include "tests/support/gui-test.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

/// Holds back the listing of every folder whose path contains "/slow" until opened, so
/// a test decides when such a scan finishes. Installed before any worker runs and left
/// in place for the rest of the process, since scans may still run after the test.
class ScanGate final {
public:
    ScanGate()
    {
        // The static's initializer runs once per process, so further gates do not replace the call
        // table again.
        static const bool s_installed = (sysCalls() = calls(), true);
        (void)s_installed;
    }
    // Frees a scan still held when a test ends early, which would otherwise sit out its time
    // limit.
    ~ScanGate() { open(); }

    void open()
    {
        // The flag changes under the mutex, so a scan cannot test it, miss the notification and
        // then go to sleep.
        std::lock_guard lock(s_mutex);
        s_open = true;
        s_changed.notify_all();
    }

    static int waiting()
    {
        std::lock_guard lock(s_mutex);
        // Counts the listings that have reached the gate; the number does not go down when they
        // pass.
        return s_waiting;
    }

private:
    static SysCalls calls()
    {
        // Starts from the current table, so the calls other than opendir stay as they were.
        SysCalls changed = sysCalls();
        changed.opendir = [](const char* path) -> DIR* {
            if (std::strstr(path, "/slow") != nullptr) {
                std::unique_lock lock(s_mutex);
                ++s_waiting;
                // The limit of 20 seconds lets the listing go on even if nobody opens the gate.
                // The lock is released before the real opendir runs, so the listing itself does
                // not hold up other threads.
                s_changed.wait_for(lock, std::chrono::seconds(20), [] { return s_open; });
            }
            return ::opendir(path);
        };
        return changed;
    }

    static inline std::mutex s_mutex;
    static inline std::condition_variable s_changed;
    static inline bool s_open = false;
    static inline int s_waiting = 0;
};

class Window : public GuiTest {
protected:
    void SetUp() override
    {
        tree.mkdir("a/inner");
        tree.mkdir("b");
        tree.write("b/file.txt", "x");
        tree.mkdir("slow");
        tree.write("slow/late.txt", "x");
        window = openWindow(tree.path("a"));
    }

    /// Waits until the pane has no scan pending.
    static bool landed(const TolvaneWindow* pane)
    {
        // Gives up with false after 10 seconds, so callers assert on it before they read the node
        // tree.
        return GUI_WAIT_FOR(!pane->scanPendingGen().has_value(), 10000);
    }

    // Built before SetUp opens the window, so the gate is in place for its scans. It is destroyed
    // before the GuiTest destructor closes the windows, so no scan is still held by then.
    ScanGate gate;
    TolvaneWindowPtr window;
};

TEST_F(Window, NavigationShowsTheFolderAndKeepsHistory)
{
    window->navigateLocal(tree.path("b"));
    EXPECT_EQ(window->rootPath(), tree.path("b"));
    EXPECT_EQ(window->title(), QStringLiteral("b"));
    ASSERT_TRUE(landed(window.get()));
    EXPECT_EQ(window->rootNode()->path, tree.path("b"));
    ASSERT_EQ(window->rootNode()->children.size(), 1u);
    EXPECT_EQ(window->navHistory(), (std::vector<std::string>{tree.path("a")}));
    EXPECT_EQ(recentsLoad().front(), tree.path("b"));

    // Going back moves the shown folder to the other list: from b with history {a} to a with
    // forward history {b} and an empty history.
    window->goBack();
    EXPECT_EQ(window->rootPath(), tree.path("a"));
    EXPECT_EQ(window->forwardHistory(), (std::vector<std::string>{tree.path("b")}));
    EXPECT_TRUE(window->navHistory().empty());
    window->goBack(); // nothing left: nothing happens
    EXPECT_EQ(window->rootPath(), tree.path("a"));

    window->goForward();
    EXPECT_EQ(window->rootPath(), tree.path("b"));
    EXPECT_TRUE(window->forwardHistory().empty());
    window->goForward();
    EXPECT_EQ(window->rootPath(), tree.path("b"));

    window->goBack();
    window->navigateLocal(tree.path("a/inner")); // a new navigation empties the forward history
    EXPECT_TRUE(window->forwardHistory().empty());
    EXPECT_EQ(window->navHistory(), (std::vector<std::string>{tree.path("a")}));
    ASSERT_TRUE(landed(window.get()));
}

TEST_F(Window, NavigatingToTheShownLocationChangesNothing)
{
    // The shown folder is already a, so the call must add no history entry, start no scan and
    // record no recent folder.
    const std::int64_t generation = window->scanGeneration();
    window->navigateLocal(tree.path("a"));
    EXPECT_TRUE(window->navHistory().empty());
    EXPECT_EQ(window->scanGeneration(), generation);
    EXPECT_TRUE(recentsLoad().empty());
}

TEST_F(Window, UpGoesToTheParentAndFromTheTopToTheComputer)
{
    window->navigateLocal(tree.path("a/inner"));
    window->goUp();
    EXPECT_EQ(window->rootPath(), tree.path("a"));

    struct Case {
        std::string from;
        bool computer;
    };
    // The folders need not exist, since the location changes before any listing. Going up from
    // /mnt/tolvane-missing leads to the computer because /mnt only holds mount points, while
    // /usr/share has the ordinary parent /usr.
    const Case cases[] = {
        {"/tmp", true},                   // directly below the disk's root
        {"/mnt/tolvane-missing", true},   // below a folder of mount points
        {"/media/tolvane-missing", true}, // likewise
        {"/usr/share", false},
    };
    for (const Case& c : cases) {
        window->navigateLocal(c.from);
        window->goUp();
        EXPECT_EQ(window->isComputerRoot(), c.computer) << c.from;
        // The one case that stays off the computer ends at /usr, which is written in here; another
        // such case would need its own expected parent.
        EXPECT_EQ(window->currentLocation(), c.computer ? std::string("/") : std::string("/usr")) << c.from;
    }

    window->goComputer();
    const std::size_t back = window->navHistory().size();
    window->goUp(); // at the computer root nothing happens
    EXPECT_TRUE(window->isComputerRoot());
    EXPECT_EQ(window->navHistory().size(), back);
    EXPECT_EQ(window->rootNode()->path, "/");
    EXPECT_EQ(window->title().toStdString(), window->rootNode()->name);
    ASSERT_TRUE(landed(window.get()));
}

TEST_F(Window, ASlowScanDimsThePaneUntilItLands)
{
    window->navigateLocal(tree.path("slow"));
    ASSERT_TRUE(window->scanPendingGen().has_value());
    // The dimming comes after a delay, so a folder that lists quickly does not make the pane
    // flicker.
    EXPECT_EQ(window->contentAlpha(), 1.0); // not at once
    EXPECT_TRUE(GUI_WAIT_FOR(window->contentAlpha() == 0.5, 5000));
    EXPECT_EQ(window->rootNode()->path, tree.path("a")); // the old view stays meanwhile

    gate.open();
    ASSERT_TRUE(landed(window.get()));
    EXPECT_EQ(window->contentAlpha(), 1.0);
    EXPECT_EQ(window->rootNode()->path, tree.path("slow"));
    EXPECT_EQ(window->rootNode()->children.size(), 1u);
}

TEST_F(Window, TheNewestOfTwoQuickNavigationsWins)
{
    window->navigateLocal(tree.path("slow")); // held back: finishes last
    window->navigateLocal(tree.path("b"));
    EXPECT_TRUE(GUI_WAIT_FOR(window->rootNode()->path == tree.path("b"), 10000));
    EXPECT_FALSE(window->scanPendingGen().has_value());
    // Makes sure the older scan has really reached the gate; opened too early, the gate would not
    // make it finish last.
    EXPECT_TRUE(GUI_WAIT_FOR(ScanGate::waiting() == 1, 5000));

    gate.open(); // the older scan lands now and must change nothing
    const std::int64_t generation = window->scanGeneration();
    // That nothing changes can only be seen by waiting: the event loop runs for a while so that
    // the late result has time to arrive.
    QTest::qWait(300);
    EXPECT_EQ(window->rootNode()->path, tree.path("b"));
    EXPECT_EQ(window->scanGeneration(), generation);
    EXPECT_EQ(window->contentAlpha(), 1.0);
}

TEST_F(Window, TheComputerRootDuringAScanShowsAtOnce)
{
    window->navigateLocal(tree.path("slow"));
    // The computer root needs no scan: it shows at once and also drops the pending one, whose late
    // result must not replace it.
    window->navigateTo("/");
    EXPECT_TRUE(window->isComputerRoot());
    EXPECT_EQ(window->rootNode()->path, "/");
    EXPECT_FALSE(window->scanPendingGen().has_value());
    EXPECT_EQ(window->contentAlpha(), 1.0);

    gate.open();
    QTest::qWait(300);
    EXPECT_EQ(window->rootNode()->path, "/");
    EXPECT_EQ(window->contentAlpha(), 1.0);
    // The computer root's children: the home folder first, then the volumes.
    ASSERT_FALSE(window->rootNode()->children.empty());
    // The home folder is the tree's root, because TestTree points HOME there.
    EXPECT_EQ(window->rootNode()->children.front()->path, tree.root());
}

TEST_F(Window, NavigationWaitsForNoListing)
{
    // The scan is held back: navigating returns at once, with the old tree still shown.
    const auto start = std::chrono::steady_clock::now();
    window->navigateLocal(tree.path("slow"));
    // Two seconds is far below the 20 the gate may hold a listing, so a navigation that waited for
    // it would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(window->rootNode()->path, tree.path("a"));
    EXPECT_TRUE(GUI_WAIT_FOR(ScanGate::waiting() == 1, 5000));
}

TEST_F(Window, TheRoutedPaneTakesTheGoMenuAndTheToolbarFollowsIt)
{
    UiToolbar* toolbar = window->frame()->toolbar();
    QAction* back = toolbar->item(QStringLiteral("back"));
    QAction* forward = toolbar->item(QStringLiteral("forward"));
    EXPECT_FALSE(back->isEnabled());
    window->navigateLocal(tree.path("b"));
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_TRUE(toolbar->item(QStringLiteral("info"))->isEnabled());
    ASSERT_TRUE(landed(window.get())); // a split pane starts on the node tree shown

    window->addPane(); // the new pane is active and has no history
    TolvaneWindow* second = TolvaneWindow::activeHost();
    // The toolbar shows the active pane's state: the first pane still has a back entry, but the
    // new one has none.
    EXPECT_FALSE(back->isEnabled());
    // Called on the first pane but carried out by the active one, whereas `navigateLocal` moves
    // the pane it is called on.
    window->navigateTo(tree.path("a/inner"));
    EXPECT_EQ(second->rootPath(), tree.path("a/inner"));
    EXPECT_EQ(window->rootPath(), tree.path("b"));
    EXPECT_TRUE(back->isEnabled());

    window->goBack(); // routed: the second pane moves
    EXPECT_EQ(second->rootPath(), tree.path("b"));
    EXPECT_EQ(window->rootPath(), tree.path("b"));
    EXPECT_EQ(window->navHistory().size(), 1u);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    ASSERT_TRUE(landed(second));
}

TEST_F(Window, OpenFolderMovesTheFedPanesThatAreElsewhere)
{
    window->addPane();
    TolvaneWindowPtr there = TolvaneWindow::activeHost()->shared_from_this();
    window->addPane();
    TolvaneWindowPtr elsewhere = TolvaneWindow::activeHost()->shared_from_this();
    there->navigateLocal(tree.path("b"));
    const std::size_t thereHistory = there->navHistory().size();
    // Adding panes made the last one active, so the feeder has to be made active again before it
    // opens a folder.
    window->setActivePane(window.get());
    window->linkTo() = {there, elsewhere};

    window->openFolder(tree.path("b"));
    EXPECT_EQ(there->navHistory().size(), thereHistory); // already there: left alone
    EXPECT_EQ(elsewhere->rootPath(), tree.path("b"));
    // The added panes start on the first pane's folder a, which becomes the single back entry once
    // this one is moved to b.
    EXPECT_EQ(elsewhere->navHistory(), (std::vector<std::string>{tree.path("a")}));
    EXPECT_EQ(window->rootPath(), tree.path("a")); // the feeder stays

    elsewhere->setLinkMirror(true);
    window->openFolder(tree.path("a/inner"));
    EXPECT_EQ(window->rootPath(), tree.path("a/inner")); // a mirror makes the feeder follow
    window->linkTo().clear();
    for (TolvaneWindow* pane : {window.get(), there.get(), elsewhere.get()})
        ASSERT_TRUE(landed(pane));
}

TEST_F(Window, RefreshRescansEveryPaneOnceAndRebuildsTheComputerRoot)
{
    window->addPane();
    window->addPane();
    std::vector<std::int64_t> before;
    for (const TolvaneWindowPtr& pane : window->panes())
        before.push_back(pane->scanGeneration());
    int resets = 0;
    // Counts the sidebar's reloads: one refresh over three panes must reset the model once, not
    // once for each pane.
    QObject::connect(window->sidebarView(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });

    window->refresh();
    // Exactly one more: a pane rescanned on behalf of each of the others would be further ahead.
    for (std::size_t i = 0; i < window->panes().size(); ++i)
        EXPECT_EQ(window->panes()[i]->scanGeneration(), before[i] + 1) << i;
    EXPECT_EQ(resets, 1);
    for (const TolvaneWindowPtr& pane : window->panes())
        ASSERT_TRUE(landed(pane.get()));

    window->setActivePane(window.get());
    window->goComputer();
    const std::int64_t generation = window->scanGeneration();
    // Kept for comparison: a refresh here makes a new root node although the generation stays the
    // same.
    const DirNodePtr root = window->rootNode();
    window->refresh();
    EXPECT_EQ(window->scanGeneration(), generation); // no scan at the computer root
    EXPECT_NE(window->rootNode(), root);
    EXPECT_FALSE(window->scanPendingGen().has_value());
}

TEST_F(Window, AnUnreadableFolderShowsAnEmptyPane)
{
    window->navigateLocal(tree.path("missing"));
    // A failed listing still lands; otherwise the pane would stay pending on the old tree.
    ASSERT_TRUE(landed(window.get()));
    EXPECT_EQ(window->rootPath(), tree.path("missing"));
    EXPECT_TRUE(window->rootNode()->children.empty());
}

} // namespace
