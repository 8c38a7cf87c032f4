#include "tolvane/peek/peek-tiles.h"

#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-plate.h"

namespace {

int rowsOf(std::size_t count, int columns)
{
    return static_cast<int>((count + static_cast<std::size_t>(columns) - 1) /
                            static_cast<std::size_t>(columns));
}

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
    const auto cols = static_cast<std::size_t>(columns);
    return QPoint(10 + 134 * static_cast<int>(index % cols), 10 + 152 * static_cast<int>(index / cols));
}

PeekDrillLayout PeekDrillLayout::of(std::size_t count, int width)
{
    PeekDrillLayout layout;
    layout.columns = std::max(1, (width - 10) / 134);
    layout.height = rowsOf(count, layout.columns) * 152 + 10;
    return layout;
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
    tile->onClick = [item, action = std::move(action), self = QPointer<PeekButton>(tile)] {
        if (action && self)
            action(item, self.data());
    };
    tiles.emplace_back(item, tile);
    return tile;
}

QPoint PeekTileLayout::origin(std::size_t index) const
{
    const auto cols = static_cast<std::size_t>(columns);
    return QPoint(12 + 144 * static_cast<int>(index % cols), 12 + 162 * static_cast<int>(index / cols));
}

PeekTileLayout PeekTileLayout::of(std::size_t count, int width)
{
    PeekTileLayout layout;
    layout.columns = std::max(1, (width - 12) / 144);
    layout.height = 162 * rowsOf(count, layout.columns) + 12;
    return layout;
}

FlippedView* peekTileGrid(const std::vector<LabItem>& items, int width, PeekTiles& tiles,
                          PeekTileAction action, QWidget* parent)
{
    const PeekTileLayout layout = PeekTileLayout::of(items.size(), width);
    auto* grid = new FlippedView(QRect(0, 0, width, layout.height), parent);
    for (std::size_t i = 0; i < items.size(); ++i)
        peekTile(items[i], tiles, action, grid)->move(layout.origin(i));
    return grid;
}
