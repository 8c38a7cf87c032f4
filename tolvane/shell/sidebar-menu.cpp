/*
 * Chooses a row's context menu by what its index stands for: a section header, a folder row or
 * neither. The sidebar file is read once per call, and that one reading decides both whether a
 * header is the file's own and whether a folder is stored.
 */
#include "tolvane/shell/sidebar-menu.h"

#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/sidebar-file.h"
#include "tolvane/shell/sidebar-view.h"

std::optional<MenuModel> sidebarMenu(const SidebarView& sidebar, const QModelIndex& index)
{
    if (!index.isValid())
        return std::nullopt;
    const SidebarFile file = sidebarRead();
    const SidebarItemPtr item = sidebar.itemAt(index);
    if (item == nullptr) {
        const auto row = static_cast<std::size_t>(index.row());
        // Only a top-level row whose title equals the one in the file passes; a header built
        // before the title changed gets no menu.
        if (index.parent().isValid() || row >= sidebar.sections().size() ||
            sidebar.sections()[row]->title != file.title)
            return std::nullopt;
        MenuModel menu;
        menu.items.push_back(contextItem("Rename Section\u2026", "sidebarRenameAction:"));
        menu.items.push_back(contextItem("Add Folder\u2026", "sidebarAddFolderAction:"));
        return menu;
    }
    if (item->path == "/")
        return std::nullopt;
    MenuModel menu;
    contextFill(menu, item->path, true);
    if (sidebarHolds(file, item->path)) {
        // The number is the count of places to move: -1 swaps with the entry above, 1 with the one
        // below. Removal needs no direction and passes 0.
        const auto payload = [&](int delta) {
            return std::make_shared<const MenuPayload>(item->path, std::nullopt, delta, std::nullopt);
        };
        menu.items.push_back(MenuItem::separatorLine());
        menu.items.push_back(contextItem("Move Up", "sidebarShiftAction:", payload(-1)));
        menu.items.push_back(contextItem("Move Down", "sidebarShiftAction:", payload(1)));
        menu.items.push_back(contextItem("Remove from Sidebar", "sidebarRemoveAction:", payload(0)));
    }
    return menu;
}
