/*
 * Builds two kinds of clickable item tile and lays them out in rows, with one shared rule for both
 * grids. A layout fixes the column count and height from the item count and width; the grid
 * builder then makes the tiles in order and moves each to its origin. Click handlers hold their
 * own copy of the item, so they do not depend on the caller's list.
 */
#include "tolvane/peek/peek-tiles.h"

#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-plate.h"

namespace {

/// A grid of cells on a pitch of `pitchX` × `pitchY` with a margin of `margin` at its
/// left and top and below its last row: as many columns as fit in `width`, at least one.
struct GridRule {
    int margin;
    int pitchX;
    int pitchY;

    // With the tile grid's numbers, width 600 gives 588 / 144 = 4 columns; width 100 gives 0,
    // raised to 1 because the methods below divide by the column count.
    int columns(int width) const { return std::max(1, (width - margin) / pitchX); }
    int height(std::size_t count, int columns) const
    {
        const auto cols = static_cast<std::size_t>(columns);
        // Rounds the rows up: 5 items in 4 columns give (5 + 3) / 4 = 2 rows, 336 high in the tile
        // grid; no items leave just the margin.
        return static_cast<int>((count + cols - 1) / cols) * pitchY + margin;
    }
    QPoint origin(std::size_t index, int columns) const
    {
        const auto cols = static_cast<std::size_t>(columns);
        return QPoint(margin + pitchX * static_cast<int>(index % cols),
                      margin + pitchY * static_cast<int>(index / cols));
    }
};

// The pitch is the tile size plus the margin as gap: 124 + 10 by 142 + 10 here, 132 + 12 by 150 +
// 12 below.
constexpr GridRule kDrillGrid{10, 134, 152};
constexpr GridRule kTileGrid{12, 144, 162};

} // namespace

PeekButton* peekDrillTile(const LabItem& item, bool selected, std::function<void(const LabItem&)> pick,
                          QWidget* parent)
{
    auto* tile = new PeekButton(QRect(0, 0, 124, 142), parent);
    peekPlate(item, 100, 2, tile)->move(12, 4);
    peekCaption(item, tile, 108, 124);
    if (selected)
        peekRing(tile);
    tile->onClick = [item, pick = std::move(pick)] {
        if (pick)
            pick(item);
    };
    return tile;
}

QPoint PeekDrillLayout::origin(std::size_t index) const
{
    return kDrillGrid.origin(index, columns);
}

PeekDrillLayout PeekDrillLayout::of(std::size_t count, int width)
{
    const int columns = kDrillGrid.columns(width);
    return PeekDrillLayout{columns, kDrillGrid.height(count, columns)};
}

FlippedView* peekDrillGrid(const std::vector<LabItem>& items, int width,
                           const std::optional<std::string>& selected,
                           std::function<void(const LabItem&)> pick, QWidget* parent)
{
    const PeekDrillLayout layout = PeekDrillLayout::of(items.size(), width);
    auto* grid = new FlippedView(QRect(0, 0, width, layout.height), parent);
    for (std::size_t i = 0; i < items.size(); ++i) {
        PeekButton* tile = peekDrillTile(items[i], selected && *selected == items[i].path, pick, grid);
        tile->move(layout.origin(i));
    }
    return grid;
}

PeekButton* peekTile(const LabItem& item, PeekTiles& tiles, PeekTileAction action, QWidget* parent)
{
    auto* tile = new PeekButton(QRect(0, 0, 132, 150), parent);
    peekPlate(item, 108, 2, tile)->move(12, 4);
    peekCaption(item, tile, 116, 132);
    // The action gets the tile itself, so the weak pointer keeps it from being called with a tile
    // that is gone.
    tile->onClick = [item, action = std::move(action), self = QPointer<PeekButton>(tile)] {
        if (action && self)
            action(item, self.data());
    };
    tiles.emplace_back(item, tile);
    return tile;
}

QPoint PeekTileLayout::origin(std::size_t index) const
{
    return kTileGrid.origin(index, columns);
}

PeekTileLayout PeekTileLayout::of(std::size_t count, int width)
{
    const int columns = kTileGrid.columns(width);
    return PeekTileLayout{columns, kTileGrid.height(count, columns)};
}

FlippedView* peekTileGrid(const std::vector<LabItem>& items, int width, PeekTiles& tiles,
                          PeekTileAction action, QWidget* parent)
{
    const PeekTileLayout layout = PeekTileLayout::of(items.size(), width);
    auto* grid = new FlippedView(QRect(0, 0, width, layout.height), parent);
    // Each tile gets its own copy of the action. The list only grows here, so a caller that reuses
    // it must clear it first.
    for (std::size_t i = 0; i < items.size(); ++i)
        peekTile(items[i], tiles, action, grid)->move(layout.origin(i));
    return grid;
}
