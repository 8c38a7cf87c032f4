#pragma once

#include "tolvane/platform/ui/collection-view.h"
#include "tolvane/views/drive-breakdown-view.h"

/// The icon view's item of a drive breakdown tile: paints its `tile`, selected along with
/// the item; a double-click opens the drive or folder, a right-click shows its item menu
/// and leaves the selection as it is. Main thread.
class DriveBreakdownCell final : public CollectionCell {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DriveBreakdownCell)

public:
    DriveBreakdownCell() = default;

    /// The tile; the icon view sets its `rows` and `node` each time it hands the item out.
    DriveBreakdownView tile;

    // CollectionCell
    void paint(QPainter& painter, const QRect& rect) const override;
    /// Repaints: the legend's rows and sizes are read while painting.
    void refresh() override { update(); }
    QMenu* contextMenu(QWidget* parent) override;
    void activated(Qt::KeyboardModifiers modifiers) override;
};
