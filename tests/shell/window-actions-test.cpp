/*
 * Triggers the window's actions through the toolbar, the menus and direct calls, and checks what
 * they leave behind: alerts, beeps, pinned folders, trashed files, stored settings and new frames.
 * An action takes the selected item if there is one and otherwise the folder being shown; when
 * neither will do it beeps, so the beep count tells refusals from successes. Alerts have to be
 * given an answer in advance, before the action that raises them.
 */
#include "tolvane/core/config-text.h"
#include "tolvane/core/file-info.h"
#include "tolvane/core/pinned-file.h"
#include "tolvane/peek/styles/peek-order.h"
#include "tolvane/platform/ui/ui-toolbar.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/menu-setup.h"
#include "tolvane/shell/save-alert.h"

#include "tests/shell/actions-fixture.h"

#include <QMenu>
#include <sys/stat.h>

namespace {

// Opens a window on "work" and waits for a first refresh, so that tests comparing scan generations
// do not mistake the opening scan for one of their own.
class WindowActions : public ActionsTest {
protected:
    void SetUp() override
    {
        window = openWindow(tree.mkdir("work"));
        ASSERT_TRUE(refreshedSince(*window, -1));
    }

    TolvaneWindowPtr window;
};

} // namespace

TEST(ShowInfoText, OneLinePerFact)
{
    // The two times are left unset and must print as "--". A size of 2048 prints as 2.0 KB.
    FileInfo info;
    info.path = "/home/a/notes.txt";
    info.name = "notes.txt";
    info.kind = "text/plain";
    info.size = 2048;
    info.permissions = "644";
    EXPECT_EQ(showInfoText(info), "Path: /home/a/notes.txt\nKind: text/plain\nSize: 2.0 KB\nCreated: --\n"
                                  "Modified: --\nPermissions: 644");
    // Zero is a valid time, distinct from an unset one, so the placeholder must disappear.
    info.modified = 0;
    EXPECT_EQ(showInfoText(info).find("Modified: --"), std::string::npos);
}

TEST_F(WindowActions, ShowInfoDescribesTheSelectionElseTheFolder)
{
    const std::string file = tree.write("work/notes.txt", "hello");
    addOutline(*window, {file}, 0);
    QStringList shown;
    // Set up before the trigger, which raises the alert. It records two strings: the title, then
    // the text.
    acceptNextAlert(shown);
    window->frame()->toolbar()->item(QStringLiteral("info"))->trigger();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("notes.txt"));
    EXPECT_EQ(shown[1].toStdString(), showInfoText(FileInfo::gather(file)));
    EXPECT_TRUE(
        shown[1].startsWith(QStringLiteral("Path: ") + QString::fromStdString(file) + QLatin1Char('\n')));
    EXPECT_EQ(window->selectionPath(), file);
    EXPECT_EQ(beeps.count(), 0);
}

// The computer root offers neither a selection nor a folder to act on, so each of the three calls
// beeps once.
TEST_F(WindowActions, TheWindowsOwnActionsBeepWithNothingToActOn)
{
    window->goComputer();
    EXPECT_EQ(window->selectionPath(), std::nullopt);
    window->showInfo();
    window->addToFavorites();
    window->removeFromFavorites();
    EXPECT_EQ(beeps.count(), 3);
}

TEST_F(WindowActions, AddAndRemoveFavorites)
{
    // Remembered before the change, so that a later generation proves that adding the favorite
    // caused a refresh.
    const std::int64_t generation = window->scanGeneration();
    window->addToFavorites();
    EXPECT_EQ(pinnedSectionOf(tree.path("work")), "Favorites");
    EXPECT_TRUE(refreshedSince(*window, generation));
    window->addToFavorites();
    EXPECT_EQ(beeps.count(), 1) << "already a favorite";

    // A file selected: not a folder.
    addOutline(*window, {tree.write("work/a.txt", "a")}, 0);
    window->addToFavorites();
    EXPECT_EQ(beeps.count(), 2);
    window->removeFromFavorites();
    EXPECT_EQ(beeps.count(), 3) << "in no section";

    // The refresh drops the file's selection, so that the removal below acts on the "work" folder
    // again.
    window->refresh();
    ASSERT_TRUE(refreshedSince(*window, window->scanGeneration() - 1));
    // Read only after the refresh has finished; otherwise that refresh could pass for the one the
    // removal must cause.
    const std::int64_t before = window->scanGeneration();
    window->removeFromFavorites();
    EXPECT_EQ(pinnedSectionOf(tree.path("work")), std::nullopt);
    EXPECT_GT(window->scanGeneration(), before);
}

TEST_F(WindowActions, TrashFromTheToolbarTakesTheSelection)
{
    const std::string file = tree.write("work/old.txt", "old");
    addOutline(*window, {file}, 0);
    window->frame()->toolbar()->item(QStringLiteral("trash"))->trigger();
    struct stat st {};
    // A nonzero result means the entry is gone from its folder; the next check finds its content
    // in the trash, so it was moved and not deleted.
    EXPECT_NE(::lstat(file.c_str(), &st), 0);
    EXPECT_EQ(tree.read(".local/share/Trash/files/old.txt"), "old");
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(WindowActions, PickingAPeekStyleStoresItAndSwitchesTheActivePane)
{
    MenuSetup::install();
    window->addPane();
    TolvaneWindow* second = TolvaneWindow::activeHost();
    QMenu* styles = nullptr;
    for (QAction* entry : MenuSetup::menus()[3]->actions())
        if (entry->text() == QLatin1String("Peek Style"))
            styles = entry->menu();
    ASSERT_NE(styles, nullptr);
    ASSERT_FALSE(styles->actions().isEmpty());
    QAction* pick = styles->actions()[1];
    // The new pane is the active one, so it alone changes to peek while the window's own pane
    // stays a list.
    pick->trigger();
    EXPECT_EQ(peekStyleChosen(), pick->data().toString().toStdString());
    EXPECT_EQ(second->currentMode(), ViewMode::peek);
    EXPECT_EQ(window->currentMode(), ViewMode::list);

    // An empty QVariant clears the stored choice.
    window->pickPeekStyle(QVariant());
    EXPECT_EQ(peekStyleChosen(), std::nullopt);
}

TEST_F(WindowActions, APeekStyleThatCannotBeSavedIsToldOnce)
{
    SaveAlert::install();
    int alerts = 0;
    QString text;
    acceptNextAlert(alerts, text);
    // The user-defaults file's folder is a regular file: no pick can be stored.
    tree.write("blocker", "x");
    ::setenv("XDG_CONFIG_HOME", tree.path("blocker").c_str(), 1);
    window->pickPeekStyle(QStringLiteral("Conveyor"));
    window->pickPeekStyle(QStringLiteral("Zoom Fill"));
    // The mode switches even though the style could not be stored.
    EXPECT_EQ(window->currentMode(), ViewMode::peek);
    EXPECT_TRUE(GUI_WAIT_FOR(alerts == 1, 5000));
    // Gives a second alert the chance to appear before the count is checked again.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(text.contains(QString::fromStdString(tree.path("blocker/tolvane/tolvane.conf"))))
        << text.toStdString();
    EXPECT_EQ(tree.read("blocker"), "x");
    // Removes the save observer, which would otherwise outlast this test.
    configSetSaveObserver({});
}

TEST_F(WindowActions, NewWindowOpensOnTheComputerRoot)
{
    MenuSetup::install();
    MenuSetup::itemWithAction(MenuSetup::menus()[1], QStringLiteral("newWindow:"))->trigger();
    settle();
    // The fixture's window and the new one; the newest frame is last in the list.
    ASSERT_EQ(BrowserFrame::openFrames().size(), 2u);
    TolvaneWindow* opened = BrowserFrame::openFrames().back()->browserWindow();
    EXPECT_TRUE(opened->isComputerRoot());
    EXPECT_EQ(opened->rootPath(), "/");
    EXPECT_EQ(TolvaneWindow::keyWindow(), opened);
}
