/*
 * Draws the feedback of a pane drag over the parent widget: a chip with the source pane's title
 * beside the pointer and a highlight on the part of the target pane a drop would take. Each
 * track() call stores pointer, title, target and zone; chipRect() and highlightRect() derive their
 * geometry from that state, for the painting and the repaint regions alike. So a region to erase
 * has to be computed before the state changes. finish() ends the drawing until the next track().
 */
#include "tolvane/shell/drop-overlay.h"

#include "tolvane/platform/ui/ui-flip.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/pane-view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>

namespace {

// A fraction of the pane's width or height, unlike the pixel values below.
constexpr double kZoneThreshold = 0.25;
constexpr double kCenterInset = 6;
constexpr double kHighlightInset = 3;
constexpr double kChipHeight = 20;

QFont chipFont()
{
    return uiSystemFont(11, QFont::DemiBold);
}

/// The rectangle of `view` in the coordinates of `overlay`.
QRectF rectIn(const QWidget* overlay, const QWidget* view)
{
    // The way through global coordinates works wherever the view sits in the widget tree; it need
    // not share a parent with the overlay.
    return QRectF(overlay->mapFromGlobal(view->mapToGlobal(QPoint(0, 0))), QSizeF(view->size()));
}

/// What painting `rect` touches: the highlight's stroke reaches a pixel beyond it and
/// antialiasing one more.
QRegion margin(const QRectF& rect, double by)
{
    // Without the test for empty, a missing highlight would grow into a small square at the origin
    // and be repainted.
    return rect.isEmpty() ? QRegion() : QRegion(rect.adjusted(-by, -by, by, by).toAlignedRect());
}

} // namespace

DropZone dropZone(QPointF point, const QRectF& rect)
{
    // The rule is given with y growing upwards: flipped around the rectangle's own middle,
    // the rectangle stays where it is and the point's distance from the bottom edge is fy.
    const double height = rect.top() + rect.bottom();
    const QPointF p = uiFlipped(point, height);
    const QRectF r = uiFlipped(rect, height);
    // The lower bound of 1 avoids a division by zero for a pane without extent.
    const double fx = (p.x() - r.left()) / std::max(r.width(), 1.0);
    const double fy = (p.y() - r.top()) / std::max(r.height(), 1.0);
    const std::pair<DropZone, double> candidates[] = {
        {DropZone::left, fx}, {DropZone::right, 1 - fx}, {DropZone::bottom, fy}, {DropZone::top, 1 - fy}};
    // Only a strictly smaller distance replaces the best, so ties go to the earlier entry: the
    // exact top-left corner gives left, not top.
    std::pair<DropZone, double> best = candidates[0];
    for (const auto& candidate : candidates)
        if (candidate.second < best.second)
            best = candidate;
    // In a 400 by 200 pane at the origin, the point (40, 150) has fx 0.1 and fy 0.25, which gives
    // left; a smallest distance of exactly 0.25 is already center.
    return best.second < kZoneThreshold ? best.first : DropZone::center;
}

QRectF dropZoneRect(DropZone zone, const QRectF& rect)
{
    const double height = rect.top() + rect.bottom();
    const QRectF r = uiFlipped(rect, height);
    const double halfWidth = r.width() / 2;
    const double halfHeight = r.height() / 2;
    QRectF part;
    switch (zone) {
    case DropZone::left:
        part = QRectF(r.left(), r.top(), halfWidth, r.height());
        break;
    case DropZone::right:
        part = QRectF(r.center().x(), r.top(), halfWidth, r.height());
        break;
    case DropZone::top:
        // With y growing upwards the upper half starts at the middle; flipping back puts it at the
        // pane's top edge.
        part = QRectF(r.left(), r.center().y(), r.width(), halfHeight);
        break;
    case DropZone::bottom:
        part = QRectF(r.left(), r.top(), r.width(), halfHeight);
        break;
    case DropZone::center:
        part = r.adjusted(kCenterInset, kCenterInset, -kCenterInset, -kCenterInset);
        break;
    }
    return uiFlipped(part, height);
}

DropOverlay::DropOverlay(TolvaneWindow* owner, QWidget* parent)
    : QWidget(parent), m_owner(owner != nullptr ? owner->weak_from_this() : std::weak_ptr<TolvaneWindow>())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (parent != nullptr) {
        setGeometry(parent->rect());
        // The parent's resize events keep the overlay as large as the parent; see eventFilter().
        parent->installEventFilter(this);
    }
    raise();
    show();
}

void DropOverlay::track(PaneView* source, QPointF global)
{
    // Taken before the members below change, since both rectangles are computed from them. An
    // inactive overlay has nothing on screen to erase.
    const QRectF highlightBefore = m_active ? highlightRect() : QRectF();
    const QRectF chipBefore = m_active ? chipRect() : QRectF();
    m_pointer = mapFromGlobal(global);
    m_title = source != nullptr ? source->host()->title() : QString();
    m_target = nullptr;
    // Once the owner is gone there is no target, and only the chip is drawn.
    if (const TolvaneWindowPtr owner = m_owner.lock())
        for (PaneView* view : owner->paneViews())
            if (view != source && rectIn(this, view).contains(m_pointer)) {
                m_target = view;
                break;
            }
    // Without a target the old zone stays, unused, because highlightRect() tests the target first.
    if (m_target != nullptr)
        m_zone = dropZone(m_pointer, rectIn(this, m_target));
    m_active = true;
    raise();
    // The chip moves with every step; the highlight only when the target or zone changes.
    QRegion changed = margin(chipBefore, 1) | margin(chipRect(), 1);
    if (highlightRect() != highlightBefore)
        changed |= margin(highlightBefore, 2) | margin(highlightRect(), 2);
    update(changed);
}

void DropOverlay::finish()
{
    if (!m_active)
        return;
    // Computed while the target is still set; afterwards highlightRect() would be empty and the
    // old highlight would stay on screen.
    const QRegion before = margin(highlightRect(), 2) | margin(chipRect(), 1);
    m_active = false;
    m_target = nullptr;
    update(before);
}

QRectF DropOverlay::chipRect() const
{
    // Given with y growing upwards: 12 right of the pointer and 28 below it, 20 high.
    const double width = QFontMetricsF(chipFont()).horizontalAdvance(m_title) + 16;
    const QPointF p = uiFlipped(m_pointer, height());
    // For a pointer at y 100 in an overlay 300 high, the flipped rectangle spans 172 to 192, so
    // the chip lies between 108 and 128 on screen.
    return uiFlipped(QRectF(p.x() + 12, p.y() - 28, width, kChipHeight), height());
}

QRectF DropOverlay::highlightRect() const
{
    if (m_target == nullptr)
        return {};
    return dropZoneRect(m_zone, rectIn(this, m_target))
        .adjusted(kHighlightInset, kHighlightInset, -kHighlightInset, -kHighlightInset);
}

void DropOverlay::paintEvent(QPaintEvent*)
{
    if (!m_active)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_target != nullptr) {
        QPainterPath highlight;
        highlight.addRoundedRect(highlightRect(), 8, 8);
        painter.fillPath(highlight, uiAccentColor(0.18));
        painter.strokePath(highlight, QPen(uiAccentColor(0.8), 2));
    }
    const QRectF chip = chipRect();
    QPainterPath pill;
    pill.addRoundedRect(chip, 10, 10);
    painter.fillPath(pill, uiAccentColor());
    painter.setFont(chipFont());
    painter.setPen(Qt::white);
    // The 8 on the left is half of the 16 that chipRect() adds to the text's width, which leaves
    // the same space on the right.
    painter.drawText(chip.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

bool DropOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parent())
        setGeometry(parentWidget()->rect());
    // The event is only observed; returning true would keep the parent from handling its own
    // resize.
    return false;
}
