#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/menu-model.h"

#include <functional>
#include <string>
#include <string_view>

/// The three context menus of the browsing views, the sidebar and Peek, as menu models:
/// the item menu, the favorites-section menu and the empty-space menu. Each is built
/// afresh from the favorites file, the palette file and the settings every time it is
/// about to show; nothing is kept between two showings. Every entry names the context
/// action it sends (its `selector`), carries a `MenuPayload` or none, has no key
/// equivalent and stays enabled. Main thread.

/// Where every context-menu choice goes: the context action object installs itself here.
/// It receives the action's name and the entry's payload (nullptr for none). Until one is
/// installed, choices do nothing.
using ContextActionSink = std::function<void(std::string_view selector, const MenuPayload* payload)>;
ContextActionSink& contextActionSink();

/// An entry titled `title` that sends `selector` with `payload` to the context actions.
MenuItem contextItem(std::string title, std::string selector, MenuPayloadPtr payload = {});

/// Empties `menu` and fills it as the item menu of `path`: "Open", "Open in New Window"
/// for a folder, "Reveal in File Manager", "Copy Path", and unless `compact` the favorites
/// items of a folder and "Move to Trash". A path that does not exist counts as a file.
/// The sidebar asks for the compact menu and appends its own entries.
void contextFill(MenuModel& menu, const std::string& path, bool compact);

/// Appends the favorites entries of the folder `path` to `menu`: "Add to Sidebar", then
/// "Move to Section" or "Add to Favorites" with a submenu of the other sections and
/// "New Section…", then, for a favorite, moving it up or down and removing it.
void ctxFavoritesItems(MenuModel& menu, const std::string& path);

/// The menu of the favorites-section header titled `title`; for the recent folders'
/// title only "Clear Recents".
MenuModel sectionMenu(const std::string& title);

/// The "Color" entry of the section `section`: one swatch entry per palette colour, then
/// "Custom…", "Edit Palette…" and "Automatic". Reading the palette writes the default
/// palette file when there is none.
MenuItem colorMenuItem(const std::string& section);

/// The menu of a browsing view's row that shows `node`: the section menu of a
/// favorites-section header, else the full item menu of the node's path.
MenuModel nodeMenu(const DirNode& node);

/// The menu of empty space in a pane; its actions apply to the window.
MenuModel backgroundMenu();
