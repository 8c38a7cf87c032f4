#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-button.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The drill tile: a 124 × 142 button holding `peekPlate(item, 100, 2)` at (12, 4) and
/// the caption at y 108; ringed when `selected`. Its click calls `pick(item)`.
PeekButton* peekDrillTile(const LabItem& item, bool selected, std::function<void(const LabItem&)> pick,
                          QWidget* parent = nullptr);

/// The drill grid geometry at `width`: columns = ⌊(width − 10) / 134⌋ (at least 1); tile i
/// at (10 + 134·(i mod columns), 10 + 152·(i div columns)); height rows × 152 + 10.
struct PeekDrillLayout {
    int columns = 1;
    int height = 10;
    QPoint origin(std::size_t index) const;
    static PeekDrillLayout of(std::size_t count, int width);
};

/// A grid of drill tiles `width` wide (see PeekDrillLayout); the tile whose path equals
/// `selected` is ringed; a click on any tile calls `pick(item)`.
FlippedView* peekDrillGrid(const std::vector<LabItem>& items, int width,
                           const std::optional<std::string>& selected,
                           std::function<void(const LabItem&)> pick, QWidget* parent = nullptr);

/// The peek tiles a style view keeps, to find the tile of an item (for flights and
/// pours). The tiles are held weakly: a discarded tile reads as null.
using PeekTiles = std::vector<std::pair<LabItem, QPointer<PeekButton>>>;

/// What a peek tile's click calls: the item and the tile itself.
using PeekTileAction = std::function<void(const LabItem& item, PeekButton* tile)>;

/// The peek tile: a 132 × 150 button holding `peekPlate(item, 108, 2)` at (12, 4) and
/// the caption at y 116. Its click calls `action(item, tile)`; the pair is appended to
/// `tiles`. The tile owns `action`: capture the style view weakly (QPointer).
PeekButton* peekTile(const LabItem& item, PeekTiles& tiles, PeekTileAction action, QWidget* parent = nullptr);

/// The peek tile grid geometry at an available width W: columns = ⌊(W − 12) / 144⌋ (at
/// least 1); tile i at (12 + 144·(i mod columns), 12 + 162·(i div columns)); height
/// 162 × rows + 12.
struct PeekTileLayout {
    int columns = 1;
    int height = 12;
    QPoint origin(std::size_t index) const;
    static PeekTileLayout of(std::size_t count, int width);
};

/// A `FlippedView` `width` wide and as high as PeekTileLayout says, holding one peek
/// tile per item (each appended to `tiles`, each click calling `action`).
FlippedView* peekTileGrid(const std::vector<LabItem>& items, int width, PeekTiles& tiles,
                          PeekTileAction action, QWidget* parent = nullptr);
