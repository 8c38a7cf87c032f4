#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/sidebar-section.h"

#include <map>
#include <string>
#include <vector>

/// The favorites sections with their existing folders: titled sections of pinned.toml in
/// file order, each path tilde-expanded and left out when nothing exists there. A section
/// whose folders are all gone is still listed, without items.
std::vector<SidebarSectionPtr> pinnedLoad();

/// One header node per favorites section ("pinned://" and the title) with its favorites
/// as children, then the recent-folders header ("pinned://Recent") when that section is
/// on and not empty. Refreshes `pinnedHueRegistry`. Main thread.
std::vector<DirNodePtr> pinnedNodes();

/// Section title -> hue of the headers built by the last `pinnedNodes` call, the recent
/// header included. Main thread.
const std::map<std::string, double>& pinnedHueRegistry();
