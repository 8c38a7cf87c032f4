#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-style-view.h"
#include "tolvane/peek/peek-tiles.h"

#include <QPointer>
#include <optional>
#include <vector>

/// The Zoom Fill style: a breadcrumb over a grid of peek tiles. A click on a folder
/// plate sends the other plates flying away from it while they fade (0.3 s), then its
/// contents pour out of where the plate was and fill the view; the breadcrumb leads
/// back with a cross-fade. Clicks are ignored while the plates fly. Main thread.
class ZoomFillView final : public PeekStyleView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomFillView)

public:
    /// The view of the level-0 `items`, `width` wide, rendered once without animation.
    ZoomFillView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    const std::vector<LabItem>& trail() const { return m_trail; }
    const PeekTiles& tiles() const { return m_tiles; }
    /// The box holding the breadcrumb and the grid (replaced at every render).
    FlippedView* box() const { return m_box; }
    /// True from a folder's click until its contents are rendered.
    bool isFlying() const { return m_flying; }

    /// The shown level: the level-0 items, else the first 80 children of the last folder.
    std::vector<LabItem> levelItems() const;
    /// Builds the breadcrumb and grid again; with `pourFrom` (in the grid's coordinates)
    /// the tiles pour out of that rectangle.
    void render(std::optional<QRect> pourFrom);
    /// A tile's click: a folder flies the plates away, then opens; a file does nothing.
    void enter(const LabItem& item, const QRect& rect);
    /// Breadcrumb entry `index` (0 is "Top"): cuts the trail to it with a cross-fade;
    /// the last entry (the folder shown) does nothing.
    void jump(int index);

private:
    std::vector<LabItem> m_items;
    std::vector<LabItem> m_trail;
    PeekTiles m_tiles;
    QPointer<FlippedView> m_box;
    bool m_flying = false;
};
