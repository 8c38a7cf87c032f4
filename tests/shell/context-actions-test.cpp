/*
 * Drives the shared ContextActions object the way menus do, and checks the results on disk, in the
 * favorites and sidebar files, on the clipboard and in the open windows. A test builds files under
 * the fixture's tree, hands an action a MenuPayload or nullptr, then compares what sections(),
 * sidebarRead(), urls or beeps report. Without a payload an action falls back to the active pane's
 * selection or folder. Answers for prompts, alerts and the folder chooser are queued before the
 * action that asks for them. Where an action should refresh a window, the scan generation is read
 * first and compared afterwards.
 */
#include "tolvane/core/pinned-file.h"
#include "tolvane/core/pinned-hues.h"
#include "tolvane/core/recents.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"
#include "tolvane/platform/ui/ui-alert.h"
#include "tolvane/platform/ui/ui-color-panel.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/context-actions.h"
#include "tolvane/shell/menu-setup.h"
#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/sidebar-file.h"

#include "tests/shell/actions-fixture.h"

#include <QClipboard>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <sys/stat.h>

namespace {

// Keeps the constructor's order: path, section, delta, hue. Omitted arguments mean no section, no
// shift and no hue, so a test spells out just the part that its action reads.
MenuPayload payload(const std::string& path, std::optional<std::string> section = std::nullopt, int delta = 0,
                    std::optional<double> hue = std::nullopt)
{
    return MenuPayload(path, std::move(section), delta, hue);
}

// Leaves the path empty, for the actions that work on a whole section instead of one folder.
MenuPayload sectionPayload(const std::string& section, int delta = 0,
                           std::optional<double> hue = std::nullopt)
{
    return MenuPayload(std::string(), section, delta, hue);
}

// Uses lstat, so a symbolic link counts even when its target is absent. Any failure of the call,
// not just a missing entry, gives false.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Gives each test one browser window on "work" whose first scan is over, so a generation read at
// the start of a test is not raised later by the opening scan.
class ContextActionsTest : public ActionsTest {
protected:
    void SetUp() override
    {
        window = openWindow(tree.mkdir("work"));
        // A fatal failure in SetUp keeps googletest from running the test body, so no test works
        // on a window that never finished its scan.
        ASSERT_TRUE(refreshedSince(*window, -1));
    }
    // The chooser is set globally, and the lambdas that tests install capture locals by reference.
    // Those locals are gone once the test body returns, so the chooser must be cleared before
    // anything can call it again.
    void TearDown() override { uiSetFolderChooser({}); }

    // One object serves all tests of the process, so what it remembers, such as the pending colour
    // section, is not reset by a new fixture.
    ContextActions& actions = ContextActions::shared();
    TolvaneWindowPtr window;
};

} // namespace

TEST_F(ContextActionsTest, NewFolderTakesTheFirstFreeUntitledName)
{
    tree.mkdir("work/untitled folder");
    tree.write("work/untitled folder 2", "a file takes the name too");
    // The link dangles. A check that followed links would find nothing there and take 3 as free,
    // though the name is in use.
    tree.symlink("nowhere", "work/untitled folder 3");
    const std::int64_t generation = window->scanGeneration();

    // The bare name, 2 and 3 are taken by a folder, a file and a link, so the next number is 4.
    // The bare name counts as the first, which is why no "untitled folder 1" may ever appear.
    actions.newFolder(nullptr);
    EXPECT_TRUE(exists(tree.path("work/untitled folder 4")));
    EXPECT_TRUE(refreshedSince(*window, generation));
    actions.newFolder(nullptr);
    EXPECT_TRUE(exists(tree.path("work/untitled folder 5")));
    EXPECT_FALSE(exists(tree.path("work/untitled folder 1")));
    EXPECT_EQ(beeps.count(), 0);

    // The computer view offers no folder to create in, so the action beeps once and makes nothing.
    window->goComputer();
    actions.newFolder(nullptr);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_FALSE(exists(tree.path("untitled folder")));
}

TEST_F(ContextActionsTest, TheActionPathComesFromThePayloadTheSelectionOrTheFolder)
{
    const std::string file = tree.write("work/notes.txt", "x");
    // The test creates nothing at this path: a payload's path is returned as given, ahead of
    // selection and folder.
    const MenuPayload chosen = payload("/somewhere/else");
    EXPECT_EQ(ContextActions::path(&chosen), "/somewhere/else");
    EXPECT_EQ(ContextActions::path(nullptr), tree.path("work"));

    // The last argument is the row to select, counted from 0: row 1 is the file, and row 0 names a
    // folder that is not on disk.
    QTreeView* outline = addOutline(*window, {tree.path("work/a"), file}, 1);
    EXPECT_EQ(ContextActions::path(nullptr), file);
    outline->clearSelection();
    EXPECT_EQ(ContextActions::path(nullptr), tree.path("work"));

    // With no payload, no selection and no folder there is no path at all, and callers must handle
    // the empty optional.
    window->goComputer();
    EXPECT_EQ(ContextActions::path(nullptr), std::nullopt);
}

TEST_F(ContextActionsTest, FileMenuAndEmptySpaceItemsActOnTheActivePane)
{
    MenuSetup::install();
    // The added pane becomes the active host, which the next lines depend on.
    window->addPane();
    TolvaneWindow* right = TolvaneWindow::activeHost();
    // If both names meant the same pane, the checks below could not tell the active pane from the
    // first one.
    ASSERT_NE(right, window.get());
    right->navigateLocal(tree.mkdir("work/right"));
    ASSERT_TRUE(refreshedSince(*right, 0));

    // Nothing selected: the right pane's folder.
    MenuSetup::itemWithAction(MenuSetup::menus()[1], QStringLiteral("copyPath:"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), tree.path("work/right"));

    // A selection in the right pane.
    const std::string file = tree.write("work/right/r.txt", "r");
    addOutline(*right, {file}, 0);
    actions.copyPath(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), file);
    // The selected item is a file, so it goes to the desktop and the pane stays where it is.
    actions.open(nullptr);
    EXPECT_EQ(urls.paths(), std::vector<std::string>{file});

    // New Folder and Add This Folder to Favorites act on the active pane's folder: the
    // pane whose empty space was right-clicked, not the window's first one.
    actions.newFolder(nullptr);
    EXPECT_TRUE(exists(tree.path("work/right/untitled folder")));
    EXPECT_FALSE(exists(tree.path("work/untitled folder")));
    actions.favAddCurrent(nullptr);
    EXPECT_EQ(sections(), std::vector<std::string>{"Favorites: ~/work/right"});
    // The folder is a favorite by now, so the second call adds nothing and gives the first beep of
    // this test.
    actions.favAddCurrent(nullptr);
    EXPECT_EQ(beeps.count(), 1);

    // At the computer root nothing is copied.
    right->navigateLocal("/");
    // Puts a known text in place of the path copied above, so that an unwanted write would show.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    actions.copyPath(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(ContextActionsTest, OpenShowsFoldersInTheWindowAndHandsEverythingElseToTheDesktop)
{
    const std::string folder = tree.mkdir("work/inner");
    const std::string link = tree.symlink(folder, "work/link");
    const std::string file = tree.write("work/a.txt", "a");
    // The payload names the link, not its target. The window must show the folder under the link's
    // own path, without resolving it.
    const MenuPayload toFolder = payload(link);
    actions.open(&toFolder);
    EXPECT_EQ(window->rootPath(), link);

    const MenuPayload toFile = payload(file);
    const MenuPayload toNothing = payload(tree.path("work/missing"));
    actions.open(&toFile);
    // A missing path is not filtered out here but passed on like a file. The link is absent from
    // the list below because the window itself took it.
    actions.open(&toNothing);
    EXPECT_EQ(urls.paths(), (std::vector<std::string>{file, tree.path("work/missing")}));
}

TEST_F(ContextActionsTest, OpenInNewWindowOpensAKeyWindowOnThePath)
{
    const std::string folder = tree.mkdir("work/other");
    const MenuPayload chosen = payload(folder);
    actions.openNewWindow(&chosen);
    settle();
    const std::vector<BrowserFrame*> frames = BrowserFrame::openFrames();
    ASSERT_EQ(frames.size(), 2u);
    // Relies on openFrames() listing the newest frame last. The path check that follows would fail
    // on the fixture's own window, which shows "work".
    TolvaneWindow* opened = frames.back()->browserWindow();
    EXPECT_EQ(opened->rootPath(), folder);
    EXPECT_FALSE(opened->isComputerRoot());
    EXPECT_EQ(opened->currentMode(), ViewMode::list);
    EXPECT_EQ(TolvaneWindow::keyWindow(), opened);
    EXPECT_EQ(opened->panes().size(), 1u);
}

TEST_F(ContextActionsTest, TrashMovesTheItemAndForgetsItsFavorite)
{
    const std::string folder = tree.mkdir("work/old");
    // The folder goes into both lists, because trashing it must clean up the favorites and leave
    // the sidebar alone.
    ASSERT_TRUE(pinnedAdd(folder, "Favorites"));
    ASSERT_TRUE(sidebarAdd(folder));
    const std::int64_t generation = window->scanGeneration();
    const MenuPayload chosen = payload(folder);
    actions.trash(&chosen);
    EXPECT_FALSE(exists(folder));
    EXPECT_TRUE(exists(tree.path(".local/share/Trash/files/old")));
    // The section stays behind empty; losing its last folder does not remove it.
    EXPECT_EQ(sections(), std::vector<std::string>{"Favorites:"});
    EXPECT_EQ(sidebarRead().paths.back(), "~/work/old") << "the sidebar keeps its entry";
    EXPECT_TRUE(refreshedSince(*window, generation));
}

TEST_F(ContextActionsTest, AFailedTrashSaysWhyAndKeepsEverything)
{
    const std::string folder = tree.mkdir("work/kept");
    ASSERT_TRUE(pinnedAdd(folder, "Favorites"));
    // Starts from a copy of the current calls and replaces one of them, so everything else the
    // action needs still reaches the system.
    SysCalls calls = sysCalls();
    calls.renameat2 = [](int, const char*, int, const char*, unsigned) {
        // The error number must be set along with the -1, since the alert's wording is derived
        // from it.
        errno = EACCES;
        return -1;
    };
    SysCallsOverride denied(calls);
    QStringList shown;
    // Must come before trash(), which shows the alert while it runs.
    acceptNextAlert(shown);
    const std::int64_t generation = window->scanGeneration();
    const MenuPayload chosen = payload(folder);
    actions.trash(&chosen);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("\u201Ckept\u201D"))) << shown.front().toStdString();
    // Leaves out the first letter so that the match holds whether the system's message writes it
    // large or small.
    EXPECT_TRUE(shown.front().contains(QStringLiteral("ermission"))) << shown.front().toStdString();
    EXPECT_TRUE(exists(folder));
    EXPECT_EQ(sections(), std::vector<std::string>{"Favorites: ~/work/kept"});
    // The window is refreshed after a failure too, not just after a successful move.
    EXPECT_TRUE(refreshedSince(*window, generation));
}

TEST_F(ContextActionsTest, FavoritesOfAFolder)
{
    const std::string a = tree.mkdir("work/a");
    const std::string b = tree.mkdir("work/b");
    // The section in the payload chooses where the folder goes and is created when it does not
    // exist yet. A payload without one, as for b, falls back to "Favorites".
    const MenuPayload addA = payload(a, "Work");
    const MenuPayload addB = payload(b);
    actions.favAdd(&addA);
    actions.favAdd(&addB);
    EXPECT_EQ(sections(), (std::vector<std::string>{"Work: ~/work/a", "Favorites: ~/work/b"}));
    actions.favAdd(&addA);
    EXPECT_EQ(beeps.count(), 1) << "a favorite already";

    const MenuPayload moveB = payload(b, "Work");
    // Moving appends, so "Work" holds a, b at this point. The shift by -1 below then puts b in
    // front, and "Favorites" stays as an empty section.
    actions.favMove(&moveB);
    const MenuPayload up = payload(b, std::nullopt, -1);
    actions.favShift(&up);
    EXPECT_EQ(sections(), (std::vector<std::string>{"Work: ~/work/b ~/work/a", "Favorites:"}));

    // The typed blanks and the tab are cut off, so the section is called "Play". The folder leaves
    // "Work" for it, as a folder stands in one section at a time.
    answerPrompt(QStringLiteral("  Play\t"));
    const MenuPayload chosen = payload(a);
    actions.favNewSection(&chosen);
    EXPECT_EQ(sections(), (std::vector<std::string>{"Work: ~/work/b", "Favorites:", "Play: ~/work/a"}));
    // An empty optional stands for a cancelled prompt: no section is added and nothing moves.
    answerPrompt(std::nullopt);
    actions.favNewSection(&chosen);
    EXPECT_EQ(sections().size(), 3u);

    actions.favRemove(&chosen);
    // The first call took the folder out, so this one finds it nowhere and beeps. With the beep
    // for adding a twice, the count is 2.
    actions.favRemove(&chosen);
    EXPECT_EQ(beeps.count(), 2) << "in no section";
    EXPECT_EQ(sections(), (std::vector<std::string>{"Work: ~/work/b", "Favorites:", "Play:"}));
}

TEST_F(ContextActionsTest, SidebarEdits)
{
    const std::string a = tree.mkdir("work/a");
    const std::string b = tree.mkdir("work/b");
    const MenuPayload addA = payload(a);
    actions.sidebarAddAction(&addA);
    // A folder already in the sidebar is not added again; the action beeps instead.
    actions.sidebarAddAction(&addA);
    EXPECT_EQ(beeps.count(), 1);
    // Offers b and then a, which is in the sidebar already. The known folder is skipped without a
    // beep and the new one is added, so the count is still 1 at the end of the test.
    uiSetFolderChooser([&](const QString& prompt) {
        EXPECT_TRUE(prompt.isEmpty());
        return std::optional<std::vector<std::string>>({b, a});
    });
    actions.sidebarAddFolderAction(nullptr);
    // The first four entries are there although the test adds none of them: the sidebar starts
    // with defaults, and new folders go to the end.
    const std::vector<std::string> added = {"~",           "~/Desktop", "~/Documents",
                                            "~/Downloads", "~/work/a",  "~/work/b"};
    EXPECT_EQ(sidebarRead().paths, added);

    // A delta of 1 swaps a with the entry after it, so a, b becomes b, a.
    const MenuPayload down = payload(a, std::nullopt, 1);
    actions.sidebarShiftAction(&down);
    EXPECT_EQ(sidebarRead().paths.back(), "~/work/a");

    // Removing what is not there does nothing: no beep, no refresh.
    const std::int64_t generation = window->scanGeneration();
    const MenuPayload elsewhere = payload(tree.path("work/none"));
    actions.sidebarRemoveAction(&elsewhere);
    EXPECT_EQ(window->scanGeneration(), generation);
    actions.sidebarRemoveAction(&addA);
    EXPECT_EQ(sidebarRead().paths.back(), "~/work/b");

    answerPrompt(QStringLiteral("Mine"));
    // Changes the title alone; the entries must survive the rewrite of the sidebar file.
    actions.sidebarRenameAction(nullptr);
    EXPECT_EQ(sidebarRead().title, "Mine");
    EXPECT_EQ(sidebarRead().paths.back(), "~/work/b");
    EXPECT_EQ(beeps.count(), 1);
}

TEST_F(ContextActionsTest, FavoritesSections)
{
    const std::string a = tree.mkdir("work/a");
    const std::string b = tree.mkdir("work/b");
    pinnedAdd(a, "Work");
    pinnedAddSection("Play");

    // Blanks trim to nothing, which counts as cancelling: no section and no beep. A title in use
    // is a real mistake and beeps.
    answerPrompt(QStringLiteral("   "));
    actions.sectionNew(nullptr);
    answerPrompt(QStringLiteral("Work"));
    actions.sectionNew(nullptr);
    EXPECT_EQ(beeps.count(), 1) << "only the taken title beeps";
    answerPrompt(QStringLiteral("Later"));
    actions.sectionNew(nullptr);
    EXPECT_EQ(sections(), (std::vector<std::string>{"Work: ~/work/a", "Play:", "Later:"}));

    const MenuPayload play = sectionPayload("Play");
    uiSetFolderChooser([&](const QString& prompt) {
        EXPECT_EQ(prompt, QStringLiteral("Add to Play"));
        return std::optional<std::vector<std::string>>({a, b});
    });
    // Folder a already belongs to "Work" and is left there, not moved, so "Play" gains b alone.
    actions.sectionAddFolders(&play);
    EXPECT_EQ(sections(), (std::vector<std::string>{"Work: ~/work/a", "Play: ~/work/b", "Later:"}));

    // The shift turns Work, Play, Later into Work, Later, Play. Renaming "Play" to the taken title
    // "Work" then merges the two: b is appended after a and "Play" is gone.
    const MenuPayload later = sectionPayload("Later", -1);
    actions.sectionShift(&later);
    answerPrompt(QStringLiteral("Work"));
    actions.sectionRename(&play);
    EXPECT_EQ(sections(), (std::vector<std::string>{"Work: ~/work/a ~/work/b", "Later:"}));

    const MenuPayload blue = sectionPayload("Work", 0, 0.25);
    actions.sectionColor(&blue);
    EXPECT_EQ(pinnedRead().secs.front().color, 0.25);
    // The same action without a hue clears the stored colour, which hands the section back to
    // automatic colouring.
    const MenuPayload automatic = sectionPayload("Work");
    actions.sectionColor(&automatic);
    EXPECT_EQ(pinnedRead().secs.front().color, std::nullopt);

    pinnedAddSection("Extra");
    const MenuPayload doomed = sectionPayload("Later");
    actions.sectionDelete(&doomed);
    EXPECT_EQ(sections(), (std::vector<std::string>{"Work: ~/work/a ~/work/b", "Extra:"}));

    // A payload without a section changes nothing.
    const MenuPayload plain = payload(a);
    actions.sectionDelete(&plain);
    actions.sectionDelete(nullptr);
    EXPECT_EQ(sections().size(), 2u);
    EXPECT_EQ(beeps.count(), 1);
}

TEST_F(ContextActionsTest, CustomColoursAreStoredAtOnceAndRefreshOnceAfterTheLast)
{
    pinnedAdd(tree.mkdir("work/a"), "Work");
    const MenuPayload work = sectionPayload("Work");
    actions.sectionColorCustom(&work);
    QColorDialog* panel = uiColorPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->testOption(QColorDialog::ShowAlphaChannel));
    // No colour is stored yet, so the panel should open on the hue that pinnedAssignHues() gives
    // the section. The comparison allows for rounding inside QColor.
    const double shown = pinnedAssignHues(pinnedRead().secs).at("Work");
    EXPECT_NEAR(panel->currentColor().hsvHueF(), shown, 0.01);
    EXPECT_EQ(pinnedRead().secs.front().color, std::nullopt) << "showing the colour picks nothing";

    // Lets pending work finish before the generation is read, so an earlier refresh is not counted
    // as part of the run.
    settle();
    const std::int64_t generation = window->scanGeneration();
    // Runs through the hues 0.1 to 0.5 as a drag in the panel would. Each one must be in the file
    // right away, while the refresh waits.
    for (int i = 1; i <= 5; ++i) {
        panel->setCurrentColor(QColor::fromHsvF(0.1f * static_cast<float>(i), 0.7f, 0.8f));
        // Stops here if nothing was stored, because the next line dereferences the optional.
        ASSERT_TRUE(pinnedRead().secs.front().color);
        EXPECT_NEAR(*pinnedRead().secs.front().color, 0.1 * i, 0.01) << "written at change " << i;
    }
    EXPECT_EQ(window->scanGeneration(), generation) << "no refresh during the run";
    // The refresh is delayed until the changes stop. Five changes therefore raise the generation
    // by 1, not by 5.
    ASSERT_TRUE(GUI_WAIT_FOR(!actions.colorRefreshPending(), 5000));
    EXPECT_EQ(window->scanGeneration(), generation + 1) << "one refresh after the last change";

    // A grey has no hue: 0.
    panel->setCurrentColor(QColor(128, 128, 128));
    // QColor reports a hue of -1 for greys, which must not reach the file.
    EXPECT_EQ(pinnedRead().secs.front().color, 0.0);
    // The section is remembered beyond the refresh, so a later change in the still open panel is
    // written to "Work" as well.
    EXPECT_EQ(actions.pendingColorSection(), "Work");
}

TEST_F(ContextActionsTest, EditPaletteWritesTheDefaultFileAndOpensIt)
{
    actions.editPalette(nullptr);
    // The test wrote no palette file, so the action itself must have created it.
    EXPECT_NE(tree.read(".tolvane/palette.toml"), "<missing>");
    EXPECT_EQ(urls.paths(), std::vector<std::string>{tree.path(".tolvane/palette.toml")});
}

TEST_F(ContextActionsTest, ClearRecentsAndRefreshTouchOnlyTheTargetWindow)
{
    TolvaneWindowPtr other = openWindow(tree.mkdir("other"));
    ASSERT_TRUE(refreshedSince(*other, -1));
    // Made key last: the target.
    ASSERT_EQ(ContextActions::window(), other.get());
    recentsNote(tree.path("work"));
    ASSERT_FALSE(recentsLoad().empty());
    const std::int64_t mine = window->scanGeneration();
    const std::int64_t theirs = other->scanGeneration();
    actions.recentsClearAction(nullptr);
    EXPECT_TRUE(recentsLoad().empty());
    actions.refreshView(nullptr);
    // Clearing the recents has already refreshed the target once. Counting from theirs + 1 asks
    // for the second refresh, the one from refreshView().
    EXPECT_TRUE(refreshedSince(*other, theirs + 1));
    EXPECT_EQ(window->scanGeneration(), mine);
}

TEST_F(ContextActionsTest, AnotherActiveWindowMakesTheFirstBrowserWindowTheTarget)
{
    TolvaneWindowPtr other = openWindow(tree.mkdir("other"));
    // A plain widget is no browser window. While it is active no browser window is key, and the
    // target becomes the first one opened, not the last.
    QWidget manager;
    manager.show();
    manager.activateWindow();
    // Some platforms never activate a window on request, and there the condition under test cannot
    // be set up.
    if (!GUI_WAIT_FOR(QApplication::activeWindow() == &manager, 2000))
        GTEST_SKIP() << "the platform does not activate windows";
    EXPECT_EQ(ContextActions::window(), window.get());
}

TEST_F(ContextActionsTest, MenuChoicesReachTheActions)
{
    const std::string file = tree.write("work/x.txt", "x");
    MenuModel menu;
    contextFill(menu, file, false);
    // Runs the item's own callback, so the way from menu to action is covered along with the
    // action. Were the title missing, the clipboard check would fail.
    for (const MenuItem& item : menu.items)
        if (item.title == "Copy Path")
            item.action();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), file);
    // An unknown action name is answered with false instead of being ignored silently.
    EXPECT_FALSE(actions.perform("noSuchAction:", nullptr));
}

// Needs no window, hence a plain TEST without the fixture.
TEST(CtxPrompt, TrimsBlanksAndTabsButNotLineBreaks)
{
    struct Case {
        std::optional<QString> typed;
        std::optional<std::string> result;
    };
    // A no-break space is trimmed like a blank, but a trailing line break stays. Input that trims
    // to nothing gives the same empty result as a cancelled prompt.
    const Case cases[] = {
        {QStringLiteral("  Work\t"), "Work"},   {QStringLiteral("\u00A0Two words "), "Two words"},
        {QStringLiteral(" \t "), std::nullopt}, {QStringLiteral("a\n"), "a\n"},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        answerPrompt(c.typed);
        EXPECT_EQ(ctxPrompt("New Section", "Name for the new favorites section:", ""), c.result)
            << c.typed.value_or(QStringLiteral("<cancel>")).toStdString();
    }
}
