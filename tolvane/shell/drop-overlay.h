#pragma once

#include "tolvane/shell/tolvane-window.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class PaneView;

/// Where a dragged pane lands relative to the pane it is dropped on.
enum class DropZone { left, right, top, bottom, center };

/// The zone of a pane rectangle `rect` that holds `point` (both in Qt's y-down
/// coordinates): the nearest edge when the point is less than a quarter of the width or
/// height away from it (ties go to left, right, bottom, top in that order), else the
/// centre. A rectangle of zero width or height counts as 1 wide or high.
DropZone dropZone(QPointF point, const QRectF& rect);

/// The part of `rect` that a zone highlights: its left, right, top or bottom half, or
/// for the centre the rectangle inset by 6.
QRectF dropZoneRect(DropZone zone, const QRectF& rect);

/// The overlay of a header drag: over the whole window, it highlights where the dragged
/// pane would land in the pane under the pointer and shows the dragged pane's title in a
/// chip beside the pointer. It takes no clicks and draws nothing while no drag is under
/// way; a change repaints only where the highlight and the chip were and are. Main thread.
class DropOverlay final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropOverlay)

public:
    /// An overlay for the top-level window `owner`, covering `parent` and following its size.
    DropOverlay(TolvaneWindow* owner, QWidget* parent);

    /// Follows the pointer at `global` while `source` is dragged: the pane view under it
    /// (other than the source) becomes the target and its zone is worked out; over no
    /// pane there is no target and the zone stays as it was.
    void track(PaneView* source, QPointF global);
    /// The drag is over: nothing is drawn and the target is forgotten.
    void finish();

    bool active() const { return m_active; }
    /// The pane view under the pointer, none once it has gone.
    PaneView* target() const { return m_target; }
    DropZone zone() const { return m_zone; }
    const QString& title() const { return m_title; }
    /// The rectangle of the title chip, in the overlay's coordinates.
    QRectF chipRect() const;
    /// The highlighted rectangle, empty without a target.
    QRectF highlightRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::weak_ptr<TolvaneWindow> m_owner;
    QString m_title;
    QPointF m_pointer;
    QPointer<PaneView> m_target;
    DropZone m_zone = DropZone::center;
    bool m_active = false;
};
