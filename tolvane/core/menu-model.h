#pragma once

#include "tolvane/core/menu-payload.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// A menu as plain data: what it shows and what each choice does, without any widget.
/// The command line prints it; the window turns it into a real menu just before it shows,
/// and the same model serves every context menu. Built and used on the main thread.

struct MenuModel;

/// One entry of a menu: a choice, a separator, or a titled entry that opens a submenu.
struct MenuItem {
    std::string title;
    bool on = false;                    ///< shows a check mark
    bool separator = false;             ///< a separator line; it has no title, action or submenu
    std::shared_ptr<MenuModel> submenu; ///< present on an entry that opens a submenu
    std::function<void()> action;       ///< runs when the user picks the entry; empty for none
    std::string selector;   ///< the name of the context action the entry sends ("open:"); empty for others
    MenuPayloadPtr payload; ///< what the entry carries to that action; empty for none
    std::optional<double> swatchHue; ///< the entry shows a round colour swatch of this hue

    /// A choice titled `title`, checked when `on`, that runs `action` when picked.
    static MenuItem choice(std::string title, bool on, std::function<void()> action);
    /// A separator line.
    static MenuItem separatorLine();
    /// An entry titled `title` that opens a submenu of `items`, in order.
    static MenuItem opening(std::string title, std::vector<MenuItem> items);
};

/// The entries of one menu, in order.
struct MenuModel {
    std::vector<MenuItem> items;
};
