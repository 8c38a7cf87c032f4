#pragma once

#include <Qt>
#include <optional>
#include <string>

class QAbstractItemView;
class QWidget;
class TolvaneWindow;

/// The space bar of a browser window and the selected path of a window or pane, which
/// the preview, the window's actions and the context actions act on. Keeps no state of
/// its own; each installation lives as long as its window. Main thread.
namespace PreviewKeyHandler {

/// The item data role under which a row of an outline (a list view's row) gives the
/// path of the `DirNode` it shows, as the path's bytes (QByteArray). Outlines whose rows
/// give none (the sidebar) are passed over.
inline constexpr int nodePathRole = Qt::UserRole + 0x7400;

/// The item data role under which an icon tile of a collection view gives its node's
/// path, as bytes (QByteArray). Items that show no single node (the list rows, strips and
/// drive tiles of cards) give none.
inline constexpr int iconPathRole = Qt::UserRole + 0x7401;

/// Installs the space-bar handler of the top-level window `window`: while it is open,
/// a space typed in it (Shift or not) toggles the preview of its selected item
/// (`outlinePath`, else `collectionPath`) and goes no further; with nothing selected the
/// space reaches its view. Keys of other windows are left alone. Closing the window
/// removes the handler.
void install(TolvaneWindow& window);

/// The path of the selected row of the first outline, starting at the widget with the
/// keyboard focus in `window` and going up through the widgets that hold it, whose
/// selected row gives a node path (`nodePathRole`). For a pane that is not a top-level
/// window, the focus counts only while it lies inside the pane's content box.
std::optional<std::string> outlinePath(const TolvaneWindow& window);

/// The path of a selected icon tile (`iconPathRole`) of the first collection view inside
/// `window`'s content box; with several selected, one of them.
std::optional<std::string> collectionPath(const TolvaneWindow& window);

/// Marks `view` as a collection view, for `findCollectionView`. The icon view marks itself.
void markCollectionView(QAbstractItemView* view);

/// The first collection view at or below `view`, depth first, or nullptr.
QAbstractItemView* findCollectionView(QWidget* view);

} // namespace PreviewKeyHandler
