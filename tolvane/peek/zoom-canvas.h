#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-style-view.h"
#include "tolvane/peek/peek-tiles.h"

#include <QPointer>
#include <vector>

class ZoomPanel;

/// The Zoom Open style: a grid of peek tiles; a click on a folder plate springs it open
/// into a panel (`ZoomPanel`) over a shade that covers the visible part of the grid. The
/// panel drills deeper level by level; Close at its first level, or a click on the shade,
/// shrinks it back into its plate. Main thread.
class ZoomCanvas final : public PeekStyleView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomCanvas)

public:
    /// The view of the level-0 `items`, `width` wide, at least 760 high.
    ZoomCanvas(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    ZoomPanel* panel() const { return m_panel; }
    PeekButton* shade() const { return m_shade; }
    /// The panel's start frame, to shrink back to.
    const QRect& origin() const { return m_origin; }
    const PeekTiles& tiles() const { return m_tiles; }

    /// The part of the canvas inside every view around it (its scroll area's viewport).
    QRect visibleRect() const;

    /// Opens `item` (a folder; nothing for a file or while a panel is open) from the
    /// tile frame `rect`: the panel grows from the plate to the visible rectangle inset by
    /// 40 × 30 over 0.42 s while the shade fades in.
    void open(const LabItem& item, const QRect& rect);
    /// Shrinks the panel back to its start frame over 0.3 s, fading it and the shade out;
    /// both are gone afterwards. Nothing without an open panel.
    void close();

private:
    PeekTiles m_tiles;
    QPointer<ZoomPanel> m_panel;
    QPointer<PeekButton> m_shade;
    QRect m_origin;
};
