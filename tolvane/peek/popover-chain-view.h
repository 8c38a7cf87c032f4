#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-style-view.h"
#include "tolvane/peek/peek-tiles.h"

#include <QPointer>
#include <functional>
#include <vector>

class PeekButton;
class UiPopover;

/// The Popover Chain style: a grid of drill tiles; a click on a folder plate opens a
/// popover of its contents to the right of the plate, and a folder inside a popover
/// opens the next one beside it, like cascading submenus. A click on the view's
/// background closes them all. The popovers are panels of the window: they close when
/// the view is hidden or goes, so no tile of theirs outlives it. Main thread.
class PopoverChainView final : public PeekStyleView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopoverChainView)

public:
    /// The view of the level-0 `items`, `width` wide, at least 740 high.
    PopoverChainView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);
    ~PopoverChainView() override;

    /// The open popovers, `pops()[k]` being the one of level k.
    const std::vector<QPointer<UiPopover>>& pops() const { return m_pops; }
    const PeekTiles& tiles() const { return m_tiles; }

    /// Opens `item` (a folder; a file does nothing) from `anchor` at `level`: the
    /// popovers of that level and deeper close, and a new one shows beside the anchor.
    void open(const LabItem& item, QWidget* anchor, std::size_t level);
    /// Closes the popovers of `level` and deeper, deepest first.
    void close(std::size_t level);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PeekTiles m_tiles;
    std::vector<QPointer<UiPopover>> m_pops;
};

/// The content of a popover: 420 × 340, the title "name  ·  N items" at (14, 10) and a
/// grid of two columns of drill tiles of the first 80 children in a scroll area at
/// (8, 34), 404 × 300. A click on a tile calls `pick(child, tile)`.
FlippedView* popoverChainContent(const LabItem& item, std::function<void(const LabItem&, PeekButton*)> pick);
