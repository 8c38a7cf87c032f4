/*
 * Builds the context menus of sidebar rows and headers and compares them as lists of text. The
 * sidebar file is written before the window opens, so its section and row are there to be asked
 * for. The file is then rewritten while the window keeps its old rows, which shows that a menu
 * follows the file and not the view.
 */
#include "tolvane/shell/sidebar-menu.h"

#include "tests/support/gui-test.h"
#include "tolvane/shell/sidebar-file.h"
#include "tolvane/shell/sidebar-view.h"

namespace {

std::vector<std::string> titles(const std::optional<MenuModel>& menu)
{
    std::vector<std::string> found;
    // A marker, so that no menu at all differs from a menu without items.
    if (!menu)
        return {"<none>"};
    for (const MenuItem& item : menu->items)
        found.push_back(item.separator ? "--"
                                       : item.title + (item.selector.empty() ? "" : " " + item.selector));
    return found;
}

} // namespace

class SidebarMenu : public GuiTest {};

TEST_F(SidebarMenu, RowsAndHeadersOfTheSidebar)
{
    tree.mkdir("Desktop");
    tree.mkdir("Elsewhere");
    sidebarWrite("Mine", {"~/Desktop"});
    const TolvaneWindowPtr window = openWindow(tree.path("Desktop"));
    SidebarView& sidebar = *window->sidebarView();
    const QModelIndex own = sidebar.index(0, 0);
    const QModelIndex locations = sidebar.index(1, 0);
    // The first number is the section and the second the row within it.
    const QModelIndex desktop = sidebar.itemIndex(0, 0);
    const QModelIndex computer = sidebar.itemIndex(1, 0);

    EXPECT_EQ(titles(sidebarMenu(sidebar, own)),
              (std::vector<std::string>{"Rename Section\u2026 sidebarRenameAction:",
                                        "Add Folder\u2026 sidebarAddFolderAction:"}));
    EXPECT_EQ(titles(sidebarMenu(sidebar, locations)), (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(titles(sidebarMenu(sidebar, computer)), (std::vector<std::string>{"<none>"}));

    const std::optional<MenuModel> menu = sidebarMenu(sidebar, desktop);
    EXPECT_EQ(titles(menu),
              (std::vector<std::string>{"Open open:", "Open in New Window openNewWindow:", "--",
                                        "Reveal in File Manager reveal:", "Copy Path copyPath:", "--",
                                        "Move Up sidebarShiftAction:", "Move Down sidebarShiftAction:",
                                        "Remove from Sidebar sidebarRemoveAction:"}));
    ASSERT_TRUE(menu);
    // The positions count the separators at 2 and 5, so Move Up is item 6.
    EXPECT_EQ(menu->items[6].payload->delta, -1);
    EXPECT_EQ(menu->items[7].payload->delta, 1);
    EXPECT_EQ(menu->items[8].payload->path, tree.path("Desktop"));

    // The file is read for every menu: a folder that left the file loses its own entries,
    // and a retitled section loses its header menu.
    sidebarWrite("Other", {"~/Elsewhere"});
    // Of the nine items, the last separator and the three sidebar entries are gone, which leaves
    // five.
    EXPECT_EQ(titles(sidebarMenu(sidebar, desktop)).size(), 5u);
    // The header row still stands for "Mine", but the file now says "Other".
    EXPECT_EQ(titles(sidebarMenu(sidebar, own)), (std::vector<std::string>{"<none>"}));
}
