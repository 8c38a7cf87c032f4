/*
 * Builds menu entries by starting from an empty item and setting just the fields its shape needs,
 * so the rest keep their defaults.
 */
#include "tolvane/core/menu-model.h"

MenuItem MenuItem::choice(std::string title, bool on, std::function<void()> action)
{
    MenuItem item;
    item.title = std::move(title);
    item.on = on;
    item.action = std::move(action);
    return item;
}

MenuItem MenuItem::separatorLine()
{
    MenuItem item;
    item.separator = true;
    return item;
}

MenuItem MenuItem::opening(std::string title, std::vector<MenuItem> items)
{
    MenuItem item;
    item.title = std::move(title);
    // Copies of the item share this one submenu.
    item.submenu = std::make_shared<MenuModel>(MenuModel{std::move(items)});
    return item;
}
