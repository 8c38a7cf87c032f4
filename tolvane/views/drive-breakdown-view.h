#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/volume.h"
#include "tolvane/views/drive-breakdown-rows.h"

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class QRectF;

/// The drive breakdown tile: a drive's (or folder's) icon, name and used and free space,
/// a bar divided among its largest top-level items and a legend of them with their
/// sizes; unknown values show as "…". Drawn, not made of widgets: the icon view paints
/// one for each breakdown item it shows. Drawing never waits for the disk: the items
/// come from `DriveChildren`, their sizes from the folder-size cache and the space from
/// `driveSpace`, itself cached. Main thread.
class DriveBreakdownView final {
public:
    /// The most legend rows to show; 8 when made.
    int rows = 8;
    /// The drive or folder shown; without one the tile draws nothing.
    DirNodePtr node;
    /// Selected tiles are filled behind their content.
    bool selected = false;

    /// Draws the tile into `bounds` (y grows downwards): the selection fill when
    /// selected, then the head, the bar and the legend.
    void draw(QPainter& painter, const QRectF& bounds) const;

    /// The head: the icon at (10, 8) in 28 × 28, the name in bold 13 beside it, and the
    /// status line below it: used and free space (the free part in the usage colour)
    /// with `volume`, else the folder's size or "…".
    void drawHead(QPainter& painter, const QRectF& bounds, const std::optional<Volume>& volume) const;

    /// The bar from (10, 44), 6 high, rounded by 3: its background, the used share in
    /// grey and the known rows' shares of `total` in their colours, left to right.
    void drawBar(QPainter& painter, const QRectF& bounds, const std::optional<Volume>& volume,
                 const std::optional<std::vector<DriveRow>>& shown, std::int64_t total) const;

    /// The legend from y = 58, 14 per row (dot, name, size), then a closing "…".
    void drawRows(QPainter& painter, const QRectF& bounds,
                  const std::optional<std::vector<DriveRow>>& shown) const;
};
