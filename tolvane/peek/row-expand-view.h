#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-chain-view.h"

#include <functional>
#include <vector>

/// The Row Expand style: a click on a folder plate opens its contents in a panel right
/// below the plate's row, with a notch pointing at the plate; a click inside the panel
/// nests the next level inside it. A click on the open plate closes its panel and every
/// panel inside; files do nothing. Every change rebuilds the grid and every panel from
/// disk (80 items a level). Main thread.
class RowExpandView final : public PeekChainView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowExpandView)

public:
    /// The view of the level-0 `items`, `width` wide, laid out once.
    RowExpandView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    /// Rebuilds the grid and its panels from the chain; with `animate` the newest panel
    /// slides in.
    void relayout(bool animate) override;

private:
};

/// What a tile of a Row Expand grid calls: the item and the level of its grid.
using RowExpandPick = std::function<void(const LabItem&, std::size_t level)>;

/// The grid of `items` at nesting level `level`, `width` wide, in `parent`: drill tiles
/// in rows; below the row of the tile that `chain[level]` names, that folder's panel.
FlippedView* rowExpandGrid(const std::vector<LabItem>& items, int width, const std::vector<LabItem>& chain,
                           std::size_t level, const RowExpandPick& pick, QWidget* parent);

/// The panel of the open folder `item`, `width` wide, its notch pointing up at `notchX`:
/// a card headed by the folder's name and count holding the grid of its children. The
/// card starts `rowExpandNotch` below the panel's top, room for the notch. The panel of
/// the deepest open folder is named "newest".
FlippedView* rowExpandPanel(const LabItem& item, int width, int notchX, const std::vector<LabItem>& chain,
                            std::size_t level, const RowExpandPick& pick, QWidget* parent);

/// The panel named "newest" inside `view` (or `view` itself), or null.
QWidget* rowExpandNewest(QWidget* view);
