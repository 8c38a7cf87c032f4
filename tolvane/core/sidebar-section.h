#pragma once

#include <memory>
#include <string>
#include <vector>

/// One row of the sidebar, and one favorite of a favorites section. Shared by reference.
class SidebarItem final {
public:
    SidebarItem(std::string name_, std::string path_) : name(std::move(name_)), path(std::move(path_)) {}

    const std::string name; ///< the row's label
    const std::string path; ///< the absolute path the row opens; "/" is the computer root
};
using SidebarItemPtr = std::shared_ptr<SidebarItem>;

/// A titled group of sidebar rows, and one favorites section. Shared by reference.
class SidebarSection final {
public:
    SidebarSection(std::string title_, std::vector<SidebarItemPtr> items_)
        : title(std::move(title_)), items(std::move(items_))
    {
    }

    const std::string title;           ///< the group's header
    std::vector<SidebarItemPtr> items; ///< its rows in order
};
using SidebarSectionPtr = std::shared_ptr<SidebarSection>;
