#pragma once

#include "tolvane/core/sidebar-section.h"

#include <vector>

/// The groups of the sidebar.
namespace SidebarBuilder {

/// Two sections: the sidebar file's title with a row per stored folder that exists
/// ("Home" for the home folder, else the folder's name), then "Locations" with the
/// computer ("/") and one row per mounted volume. Reads the file and waits for the
/// volume list (at most about 3 seconds). Main thread.
std::vector<SidebarSectionPtr> build();

} // namespace SidebarBuilder
