#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-style-view.h"
#include "tolvane/peek/peek-tiles.h"

#include <functional>
#include <optional>
#include <vector>

/// The Rail Drill style: a rail at the left with "Top" and one small plate per opened
/// folder, and the contents of the last one in a grid of peek tiles to its right. A
/// click on a folder plate opens it: its contents pour out and its plate flies onto the
/// rail; a click on the rail goes back with a push from the left. Main thread.
class RailDrillView final : public PeekStyleView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RailDrillView)

public:
    /// The width of the rail's column.
    static constexpr int railW = 112;

    /// The view of the level-0 `items`, `width` wide, rendered once without animation.
    RailDrillView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    const std::vector<LabItem>& trail() const { return m_trail; }
    const PeekTiles& tiles() const { return m_tiles; }
    FlippedView* rail() const { return m_rail; }
    FlippedView* grid() const { return m_grid; }

    /// The shown level: the level-0 items, else the first 120 children of the last folder.
    std::vector<LabItem> levelItems() const;
    /// Builds rail and grid again; with `pourFrom` (in the grid's coordinates) the tiles
    /// pour out of it and the last rail plate flies from it onto the rail.
    void render(std::optional<QRect> pourFrom);
    /// A tile's click: a folder is opened from the tile's frame `rect`; a file does nothing.
    void push(const LabItem& item, const QRect& rect);
    /// Rail entry `index` (0 is "Top", k + 1 the k-th folder): the trail is cut to it
    /// (kept for the last plate) and the level shown again with a push from the left.
    void jump(int index);

private:
    std::vector<LabItem> m_items;
    std::vector<LabItem> m_trail;
    PeekTiles m_tiles;
    QPointer<FlippedView> m_rail;
    QPointer<FlippedView> m_grid;
};

/// The rail: a `FlippedView` (w − 8) × `height` on a grey card, the "Top" button at
/// (10, 10) (accent-filled while nothing is open) and the plate of trail entry k at
/// (0, 44 + 118·k), the last one ringed. Plates past the rail's height are cut off.
/// A click calls `jump(0)` on Top and `jump(k + 1)` on plate k.
FlippedView* railDrillRail(const std::vector<LabItem>& trail, int height, int width,
                           std::function<void(int)> jump, QWidget* parent = nullptr);
