#pragma once

#include "tolvane/core/menu-model.h"

#include <optional>

class QModelIndex;
class SidebarView;

/// The context menu of a sidebar row, built afresh from the sidebar file: for the
/// header of the file's own section "Rename Section…" and "Add Folder…"; for a folder row
/// the compact item menu, followed for a folder stored in the file by "Move Up", "Move
/// Down" and "Remove from Sidebar". The computer's row and other headers ("Locations")
/// have none. Main thread.
std::optional<MenuModel> sidebarMenu(const SidebarView& sidebar, const QModelIndex& index);
