#pragma once

#include <Qt>
#include <string>

class CollectionCell;
class QWidget;
class TolvaneWindow;

/// The browser window that shows `widget`, or nullptr (no widget, another window, a
/// window that closed). Main thread.
TolvaneWindow* iconWindowOf(const QWidget* widget);

/// The double-click action of the icon view's tiles, rows and breakdown tiles: a folder
/// at `path` opens in the window's pane (`openFolder`); with Ctrl held it opens beside
/// it (`cmdOpen`) and the item stays the only one selected in its view, also after the
/// next turn of the event loop, if its view and item still exist then. Files, missing
/// paths and items outside a browser window do nothing. Main thread.
void iconOpen(CollectionCell& item, const std::string& path, Qt::KeyboardModifiers modifiers);
