#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-style-view.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/peek/peek-trail.h"

#include <functional>
#include <optional>
#include <vector>

/// The Peek Tabs style: every folder opened becomes a tab right after the tab it was
/// opened from, its contents pouring out of the clicked plate; the tab strip switches
/// between open folders and closes them (all but the first, the top level). Files do
/// nothing. The active tab's folder is read from disk at every render (120 items).
/// Main thread.
class PeekTabsView final : public PeekStyleView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekTabsView)

public:
    /// The view of the level-0 `items`, `width` wide, rendered once.
    PeekTabsView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    /// The tabs, each the folders opened from the top, and the active one.
    const PeekTabsTrail<LabItem>& tabs() const { return m_tabs; }
    /// The tiles of the current grid, in order.
    const PeekTiles& tiles() const { return m_tiles; }

    /// Rebuilds the strip and the grid; with `pourFrom` the tiles pour out of it.
    void render(const std::optional<QRect>& pourFrom);
    /// A click on `item`'s tile, whose frame in the grid is `from`.
    void open(const LabItem& item, const QRect& from);
    /// A click on tab `index`, or on its close button.
    void select(int index);
    void close(int index);

private:
    std::vector<LabItem> m_items;
    PeekTabsTrail<LabItem> m_tabs;
    PeekTiles m_tiles;
};

/// The tab strip `width` × 36 in `parent`: one tab per name from x 10, the active one
/// filled with the accent colour; a click on tab i calls `select(i)`, on the close button
/// of tab i ≥ 1 `close(i)`.
FlippedView* peekTabsStrip(const std::vector<QString>& names, int active, int width,
                           std::function<void(int)> select, std::function<void(int)> close, QWidget* parent);
