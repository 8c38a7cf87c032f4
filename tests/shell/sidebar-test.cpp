/*
 * Checks the sidebar from both ends: what SidebarBuilder makes of the home folder and of a stored
 * list of paths, and how the selected row and the shown folder follow each other in a live window.
 * The window tests start on Desktop and then either move the window and read the selected row, or
 * select a row and read where the panes went. HOME lies in the test tree, so the tree has to exist
 * before sections are built.
 */
#include "tolvane/platform/host-name.h"
#include "tolvane/shell/sidebar-builder.h"
#include "tolvane/shell/sidebar-file.h"
#include "tolvane/shell/sidebar-view.h"

#include "tests/support/gui-test.h"

namespace {

std::vector<std::string> names(const SidebarSection& section)
{
    std::vector<std::string> found;
    for (const SidebarItemPtr& item : section.items)
        found.push_back(item->name);
    return found;
}

TEST(SidebarBuilder, OwnRowsThatExistThenTheLocations)
{
    TestTree tree;
    tree.mkdir("Desktop");
    tree.mkdir("Documents"); // no Downloads: its row is left out
    const std::vector<SidebarSectionPtr> sections = SidebarBuilder::build();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->title, "Favorites");
    EXPECT_EQ(names(*sections[0]), (std::vector<std::string>{"Home", "Desktop", "Documents"}));
    EXPECT_EQ(sections[0]->items[0]->path, tree.root());
    EXPECT_EQ(sections[0]->items[2]->path, tree.path("Documents"));

    EXPECT_EQ(sections[1]->title, "Locations");
    ASSERT_FALSE(sections[1]->items.empty());
    const std::string computer = hostPrettyName();
    // The host's name differs between machines, so the expectation comes from the same function; a
    // host that gives an empty name gets the row "Computer".
    EXPECT_EQ(sections[1]->items[0]->name, computer.empty() ? std::string("Computer") : computer);
    EXPECT_EQ(sections[1]->items[0]->path, "/");
}

TEST(SidebarBuilder, StoredPathsKeepTheirFolderNames)
{
    TestTree tree;
    tree.mkdir("Work/Projects");
    // Three kinds of entry: an absolute path, one whose ~ stands for the tree's HOME, and a folder
    // that does not exist. The first two give rows named after their last component, the third
    // gives none.
    sidebarWrite("Mine", {tree.path("Work/Projects"), "~/Work", "/no/such/folder"});
    const std::vector<SidebarSectionPtr> sections = SidebarBuilder::build();
    EXPECT_EQ(sections[0]->title, "Mine");
    EXPECT_EQ(names(*sections[0]), (std::vector<std::string>{"Projects", "Work"}));
}

class Sidebar : public GuiTest {
protected:
    void SetUp() override
    {
        // With both folders present before the window opens, section 0 holds Home, Desktop and
        // Documents as rows 0, 1 and 2; the row numbers passed to `choose` depend on this.
        tree.mkdir("Documents/Letters");
        tree.mkdir("Desktop");
        tree.symlink(tree.path("Documents"), "docs-link");
        window = openWindow(tree.path("Desktop"));
        sidebar = window->sidebarView();
        ASSERT_NE(sidebar, nullptr);
    }

    /// The path of the selected row, or "" when none is selected.
    std::string selectedPath() const
    {
        const QModelIndexList rows = sidebar->outline()->selectionModel()->selectedRows();
        // The bracketed markers equal no path, so a wrong selection fails the comparison and shows
        // in its message.
        if (rows.size() != 1)
            return rows.isEmpty() ? std::string() : std::string("<several>");
        const SidebarItemPtr item = sidebar->itemAt(rows.front());
        return item != nullptr ? item->path : std::string("<section>");
    }

    /// Selects a row as a click would.
    void choose(int section, int row) const
    {
        sidebar->outline()->selectionModel()->setCurrentIndex(sidebar->itemIndex(section, row),
                                                              QItemSelectionModel::ClearAndSelect);
    }

    TolvaneWindowPtr window;
    SidebarView* sidebar = nullptr;
};

TEST_F(Sidebar, TheRowOfTheShownFolderIsSelected)
{
    EXPECT_EQ(selectedPath(), tree.path("Desktop"));
    EXPECT_EQ(sidebar->rowCount(), 2);
    EXPECT_EQ(sidebar->data(sidebar->index(1, 0)).toString(), QStringLiteral("Locations"));
    EXPECT_FALSE(sidebar->flags(sidebar->index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(sidebar->flags(sidebar->itemIndex(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(sidebar->outline()->isExpanded(sidebar->index(1, 0)));

    sidebar->syncSelection(tree.path("Documents/Letters")); // no row: nothing selected
    EXPECT_EQ(selectedPath(), "");
    // A folder reached through a symbolic link selects the row of its target.
    window->navigateLocal(tree.path("docs-link"));
    ASSERT_TRUE(GUI_WAIT_FOR(!window->scanPendingGen().has_value(), 10000));
    EXPECT_EQ(selectedPath(), tree.path("Documents"));
}

TEST_F(Sidebar, ChoosingARowNavigatesTheActivePane)
{
    choose(0, 2); // Documents
    EXPECT_EQ(window->rootPath(), tree.path("Documents"));
    // A chosen row counts as an ordinary navigation: the folder left behind becomes the one back
    // entry.
    EXPECT_EQ(window->navHistory(), (std::vector<std::string>{tree.path("Desktop")}));

    window->addPane();
    // The added pane is now the active one, so the next choice moves it and leaves the first pane
    // on Documents.
    TolvaneWindow* second = TolvaneWindow::activeHost();
    choose(1, 0); // the computer
    EXPECT_TRUE(second->isComputerRoot());
    EXPECT_EQ(window->rootPath(), tree.path("Documents"));
    EXPECT_EQ(selectedPath(), "/"); // it follows the pane that moved
}

TEST_F(Sidebar, SyncingItsOwnSelectionDoesNotNavigate)
{
    const std::size_t history = window->navHistory().size();
    // Unlike `choose`, this changes the selection without navigating, so root and history length
    // must stay as they were.
    sidebar->syncSelection(tree.path("Documents"));
    EXPECT_EQ(selectedPath(), tree.path("Documents"));
    sidebar->syncSelection("/");
    EXPECT_EQ(selectedPath(), "/");
    EXPECT_EQ(window->rootPath(), tree.path("Desktop"));
    EXPECT_EQ(window->navHistory().size(), history);
    EXPECT_FALSE(sidebar->isSyncing());
}

TEST_F(Sidebar, ReloadReadsTheFileAgain)
{
    // The fresh tree has no stored list; adding one folder still keeps the three default rows and
    // puts Letters after them.
    sidebarAdd(tree.path("Documents/Letters"));
    window->refresh();
    EXPECT_EQ(names(*sidebar->sections()[0]),
              (std::vector<std::string>{"Home", "Desktop", "Documents", "Letters"}));
    EXPECT_EQ(selectedPath(), tree.path("Desktop"));
}

} // namespace
