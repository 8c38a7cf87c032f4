#pragma once

#include "tolvane/core/menu-model.h"
#include "tolvane/views/cards/card-config.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The options menu of a card: the card's current options with check marks, one change
/// per choice. Every choice reads the card's file again, changes one field, writes the
/// file and refreshes every window, so a change made elsewhere in the meantime is kept.
/// Built afresh, from the file, each time it is asked for. Main thread.

/// What the window shell supplies to the card menus; both are empty on the command line.
struct CardMenuHooks {
    std::function<void()> refreshAll;                 ///< refreshes every browser window
    std::function<void(const std::string&)> openFile; ///< opens a file with its default application
};

/// The hooks every card menu's actions use.
CardMenuHooks& cardMenuHooks();

/// A change of a card's options: given an edit of the record, the action that loads the
/// card's file, applies the edit, saves the file and refreshes every window.
using CardChange = std::function<std::function<void()>(std::function<void(CardConfig&)>)>;

/// The change of the card `key` of `family`.
CardChange cardChange(std::string key, std::string family);

/// A choice item titled `title`, checked when `on`, that runs `action`.
MenuItem cardMenuItem(std::string title, bool on, std::function<void()> action);

/// An item titled `title` that opens a submenu of `items`.
MenuItem cardSubmenu(std::string title, std::vector<MenuItem> items);

/// The files card's own items for `config`: "Sort by", "Ascending", "Icon size", "Real previews".
std::vector<MenuItem> cardMenuFiles(const CardConfig& config, const CardChange& change);

/// The drives card's own items for `config`: "Breakdown rows", "Breakdown width", "Icon size".
std::vector<MenuItem> cardMenuDrives(const CardConfig& config, const CardChange& change);

/// The whole menu of the card `key` of `family`: "Layout", "Group by", "Show groups" when
/// the grouper in effect has titles, the family's items, a separator and "Open Card
/// Settings File".
MenuModel cardMenu(const std::string& key, const std::string& family);
