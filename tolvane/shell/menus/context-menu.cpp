/*
 * Builds context menus as plain data and routes their choices through one shared sink. contextItem
 * makes the entries that send an action, and the other functions arrange them into menus for
 * paths, section headers and empty space. nodeMenu picks between the path menu and the section
 * menu of a row. Payloads are immutable and shared, so entries about the same path or section can
 * hold one object. Building a menu only reads the current state; a change begins when an entry's
 * action reaches the sink.
 */
#include "tolvane/shell/menus/context-menu.h"

#include "tolvane/core/pinned-file.h"
#include "tolvane/core/pinned-hues.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/file-io.h"

namespace {

// "S" of the section menus: the empty path and the section's title.
MenuPayloadPtr sectionPayload(const std::string& section, int delta = 0,
                              std::optional<double> hue = std::nullopt)
{
    // A missing hue differs from hue 0: "Automatic" sends none, while a palette entry sends its
    // number.
    return std::make_shared<const MenuPayload>(std::string(), section, delta, hue);
}

} // namespace

ContextActionSink& contextActionSink()
{
    // Created on the first call and returned by reference, so that installing a sink means
    // assigning to the result.
    static ContextActionSink sink;
    return sink;
}

MenuItem contextItem(std::string title, std::string selector, MenuPayloadPtr payload)
{
    MenuItem item;
    item.title = std::move(title);
    item.selector = std::move(selector);
    item.payload = std::move(payload);
    // The closure copies both values out of the item, because the parameters were moved from above
    // and the item itself may be moved or destroyed before the choice is made.
    item.action = [selector = item.selector, payload = item.payload] {
        // The sink is looked up when the entry is chosen, so a menu built before the sink was
        // installed still works.
        if (const ContextActionSink& sink = contextActionSink())
            sink(selector, payload.get());
    };
    return item;
}

void contextFill(MenuModel& menu, const std::string& path, bool compact)
{
    menu.items.clear();
    bool folder = false;
    // The return value is not needed: only the folder flag decides which entries appear.
    fileExists(path, &folder);
    const auto p = std::make_shared<const MenuPayload>(path, std::nullopt, 0, std::nullopt);
    auto& items = menu.items;
    items.push_back(contextItem("Open", "open:", p));
    if (folder)
        items.push_back(contextItem("Open in New Window", "openNewWindow:", p));
    items.push_back(MenuItem::separatorLine());
    items.push_back(contextItem("Reveal in File Manager", "reveal:", p));
    items.push_back(contextItem("Copy Path", "copyPath:", p));
    if (compact)
        return;
    if (folder) {
        items.push_back(MenuItem::separatorLine());
        ctxFavoritesItems(menu, path);
    }
    items.push_back(MenuItem::separatorLine());
    items.push_back(contextItem("Move to Trash", "trash:", p));
}

void ctxFavoritesItems(MenuModel& menu, const std::string& path)
{
    const auto p = std::make_shared<const MenuPayload>(path, std::nullopt, 0, std::nullopt);
    menu.items.push_back(contextItem("Add to Sidebar", "sidebarAddAction:", p));

    // Whether the path already has a section decides three things below: the submenu's title, the
    // selector of its entries and whether the move and remove entries follow.
    const std::optional<std::string> current = pinnedSectionOf(path);
    std::vector<MenuItem> sections;
    for (const std::string& title : pinnedSectionTitles()) {
        // The section that holds the path is no destination. With sections A, B and C and the path
        // in B, the submenu lists A and C with "favMove:"; for a path in none it lists all three
        // with "favAdd:".
        if (current && title == *current)
            continue;
        sections.push_back(contextItem(title, current ? "favMove:" : "favAdd:",
                                       std::make_shared<const MenuPayload>(path, title, 0, std::nullopt)));
    }
    sections.push_back(MenuItem::separatorLine());
    sections.push_back(contextItem("New Section\u2026", "favNewSection:", p));
    menu.items.push_back(
        MenuItem::opening(current ? "Move to Section" : "Add to Favorites", std::move(sections)));

    if (!current)
        return;
    // Both shift entries send the same selector; the delta tells them apart, -1 for up and 1 for
    // down.
    menu.items.push_back(
        contextItem("Move Up in Favorites",
                    "favShift:", std::make_shared<const MenuPayload>(path, std::nullopt, -1, std::nullopt)));
    menu.items.push_back(
        contextItem("Move Down in Favorites",
                    "favShift:", std::make_shared<const MenuPayload>(path, std::nullopt, 1, std::nullopt)));
    menu.items.push_back(contextItem("Remove from Favorites", "favRemove:", p));
}

MenuModel sectionMenu(const std::string& title)
{
    MenuModel menu;
    // The recents header is recognised by comparing its title with the one in the settings at this
    // moment.
    if (title == Settings::current()->recentTitle) {
        menu.items.push_back(contextItem("Clear Recents", "recentsClearAction:"));
        return menu;
    }
    const MenuPayloadPtr s = sectionPayload(title);
    menu.items.push_back(colorMenuItem(title));
    menu.items.push_back(contextItem("Add Folders\u2026", "sectionAddFolders:", s));
    menu.items.push_back(contextItem("Rename Section\u2026", "sectionRename:", s));
    menu.items.push_back(contextItem("Move Section Up", "sectionShift:", sectionPayload(title, -1)));
    menu.items.push_back(contextItem("Move Section Down", "sectionShift:", sectionPayload(title, 1)));
    menu.items.push_back(MenuItem::separatorLine());
    // Creating a section concerns no existing one, so the sink receives a null payload.
    menu.items.push_back(contextItem("New Section\u2026", "sectionNew:"));
    menu.items.push_back(contextItem("Remove Section", "sectionDelete:", s));
    return menu;
}

MenuItem colorMenuItem(const std::string& section)
{
    std::vector<MenuItem> colours;
    for (const PaletteEntry& entry : pinnedPalette()) {
        MenuItem item = contextItem(entry.name, "sectionColor:", sectionPayload(section, 0, entry.hue));
        // The hue goes into the entry twice: here for the icon, and in the payload for the action.
        item.swatchHue = entry.hue;
        colours.push_back(std::move(item));
    }
    colours.push_back(MenuItem::separatorLine());
    const MenuPayloadPtr s = sectionPayload(section);
    colours.push_back(contextItem("Custom\u2026", "sectionColorCustom:", s));
    colours.push_back(contextItem("Edit Palette\u2026", "editPalette:"));
    // Uses the selector of the swatches, but its payload carries no hue.
    colours.push_back(contextItem("Automatic", "sectionColor:", s));
    return MenuItem::opening("Color", std::move(colours));
}

MenuModel nodeMenu(const DirNode& node)
{
    // A header is addressed by its name and any other row by its path, so this test comes first.
    if (node.isSectionHeader)
        return sectionMenu(node.name);
    MenuModel menu;
    contextFill(menu, node.path, false);
    return menu;
}

MenuModel backgroundMenu()
{
    MenuModel menu;
    menu.items.push_back(contextItem("New Folder", "newFolder:"));
    menu.items.push_back(MenuItem::separatorLine());
    menu.items.push_back(contextItem("New Favorites Section\u2026", "sectionNew:"));
    menu.items.push_back(contextItem("Add This Folder to Favorites", "favAddCurrent:"));
    menu.items.push_back(contextItem("Manage Favorites\u2026", "manageFavorites:"));
    menu.items.push_back(MenuItem::separatorLine());
    menu.items.push_back(contextItem("Refresh", "refreshView:"));
    return menu;
}
