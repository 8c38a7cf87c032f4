/*
 * Draws the links between panes as curves over the window and repaints only the strips they touch.
 * Jack positions are looked up anew from the pane views for each region and each paint, so the
 * overlay stores no cable geometry except the free end of a drag. Changes of opacity, drag or
 * layout work out a region and call update; paintEvent then draws and records in m_painted what
 * reached the screen, so that a later change can clear it. Regions and drawing share one curve
 * function, which keeps the strips in step with the strokes.
 */
#include "tolvane/shell/cable-overlay.h"

#include "tolvane/platform/ui/ui-animation.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/jack-view.h"
#include "tolvane/shell/pane-header.h"
#include "tolvane/shell/pane-view.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kFadeIn = 0.18;
constexpr double kFadeOut = 0.45;

struct Curve {
    QPointF a, c1, c2, b;
};

Curve cableCurve(QPointF a, QPointF b)
{
    // The constant 24 keeps a cable hanging even when its ends coincide. For ends 100 apart on one
    // level the sag is 35 + 24 = 59, and the curve's lowest point lies three quarters of that,
    // 44.25, below them.
    const double sag = 0.35 * std::hypot(b.x() - a.x(), b.y() - a.y()) + 24;
    return {a, QPointF(a.x(), a.y() + sag), QPointF(b.x(), b.y() + sag), b};
}

} // namespace

// The owner must already be held by a shared_ptr here: otherwise weak_from_this gives an empty
// pointer, jack() finds nothing and no cable is drawn.
CableOverlay::CableOverlay(TolvaneWindow* owner, QWidget* parent)
    : QWidget(parent), m_owner(owner != nullptr ? owner->weak_from_this() : std::weak_ptr<TolvaneWindow>())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Single shot, so that fadePending() turns false once the fade-out has begun.
    m_fadeWork.setSingleShot(true);
    connect(&m_fadeWork, &QTimer::timeout, this, [this] { animateAlpha(0, kFadeOut); });
    if (parent != nullptr) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    raise();
    // A child added to a parent that is already visible stays hidden until it is shown.
    show();
}

std::optional<QPointF> CableOverlay::jack(const TolvaneWindow* pane) const
{
    const TolvaneWindowPtr owner = m_owner.lock();
    if (owner == nullptr || pane == nullptr)
        return std::nullopt;
    for (PaneView* view : owner->paneViews())
        if (view->host() == pane) {
            const JackView* plug = view->header()->jack();
            // The QRectF keeps the true centre: for a jack 16 wide it gives 8, where the integer
            // QRect::center() gives 7.
            return mapFromGlobal(plug->mapToGlobal(QRectF(plug->rect()).center()));
        }
    return std::nullopt;
}

void CableOverlay::setAlpha(qreal alpha)
{
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    update(cablesRegion() | m_painted);
}

void CableOverlay::animateAlpha(double target, double seconds)
{
    // Every drag step asks for the fade-in again: one already there, or under way, stays.
    if (m_fade != nullptr ? m_fadeTarget == target : m_alpha == target)
        return;
    // Two running animations would both write alpha, so the old one stops before the new one
    // starts.
    if (m_fade != nullptr)
        m_fade->stop();
    m_fadeTarget = target;
    m_fade = uiAnim::animate(this, "alpha", target, seconds, uiAnim::easeOut());
}

void CableOverlay::scheduleFade(double seconds)
{
    // Starting a running QTimer restarts it, so the latest request decides when the fade-out
    // begins.
    m_fadeWork.start(uiAnim::scaledMs(seconds));
}

void CableOverlay::cancelFade()
{
    m_fadeWork.stop();
}

void CableOverlay::showCables(std::optional<double> stayFor)
{
    // A fade-out left from an earlier call would otherwise hide the cables too soon. The stay is
    // counted from this call, so it includes the fade-in; without one the cables remain until a
    // fade-out is requested.
    cancelFade();
    animateAlpha(1, kFadeIn);
    if (stayFor)
        scheduleFade(*stayFor);
}

void CableOverlay::setDrag(TolvaneWindow* host, QPointF point)
{
    // Taken before the members change, because dragRegion() reads them and the old strip has to be
    // cleared as well.
    const QRegion before = dragRegion();
    m_dragHost = host != nullptr ? host->weak_from_this() : std::weak_ptr<TolvaneWindow>();
    m_dragPoint = point;
    update(before | dragRegion());
}

void CableOverlay::clearDrag()
{
    const QRegion before = dragRegion();
    m_dragHost.reset();
    update(before);
}

void CableOverlay::redraw()
{
    // What is still on screen is cleared even while nothing shows.
    update(m_alpha > 0 ? cablesRegion() | m_painted : m_painted);
}

void CableOverlay::watch(const std::vector<PaneView*>& views)
{
    // The jacks too: a header lays its jack out anew when its title changes length.
    // Installing a filter again only moves it to the front.
    for (PaneView* view : views) {
        view->installEventFilter(this);
        view->header()->jack()->installEventFilter(this);
    }
}

QRegion CableOverlay::cableRegion(QPointF a, QPointF b)
{
    // The curve in short pieces, each piece's box widened by what reaches beyond the line:
    // the arrow 7 past the curve, the end dots 5, the shadow and antialiasing less. A drag
    // step thus repaints a strip along the cable, not the box around it.
    constexpr int kPieces = 6;
    constexpr double kMargin = 9;
    const Curve curve = cableCurve(a, b);
    auto at = [&curve](double t) {
        const double u = 1 - t;
        return u * u * u * curve.a + 3 * u * u * t * curve.c1 + 3 * u * t * t * curve.c2 +
               t * t * t * curve.b;
    };
    QRegion region;
    QPointF last = curve.a;
    for (int i = 1; i <= kPieces; ++i) {
        const QPointF next = at(static_cast<double>(i) / kPieces);
        // The next point may lie left of or above the last one, giving a negative size, so the box
        // is normalized before it is widened; toAlignedRect then rounds outwards to whole pixels.
        region |=
            QRectF(last, next).normalized().adjusted(-kMargin, -kMargin, kMargin, kMargin).toAlignedRect();
        last = next;
    }
    return region;
}

QRegion CableOverlay::cablesRegion() const
{
    QRegion bounds = dragRegion();
    const TolvaneWindowPtr owner = m_owner.lock();
    if (owner == nullptr)
        return bounds;
    for (const TolvaneWindowPtr& pane : owner->panes())
        for (const TolvaneWindowPtr& fed : pane->linkTo()) {
            const std::optional<QPointF> from = jack(pane.get());
            const std::optional<QPointF> to = jack(fed.get());
            if (from && to)
                bounds |= cableRegion(*from, *to);
        }
    return bounds;
}

QRegion CableOverlay::dragRegion() const
{
    const TolvaneWindowPtr host = m_dragHost.lock();
    if (host == nullptr)
        return {};
    const std::optional<QPointF> from = jack(host.get());
    return from ? cableRegion(*from, m_dragPoint) : QRegion();
}

void CableOverlay::paintEvent(QPaintEvent* event)
{
    // A paint clears only its own region: cables drawn outside it, at jacks that have
    // moved since, are still on screen and stay in `m_painted`.
    const QRegion clip = event->region();
    // Must precede the early return: a paint at zero opacity draws nothing, yet its region no
    // longer holds any cable.
    m_painted -= clip;
    const TolvaneWindowPtr owner = m_owner.lock();
    if (owner == nullptr || m_alpha <= 0)
        return;
    QRegion drawn;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    for (const TolvaneWindowPtr& pane : owner->panes())
        for (const TolvaneWindowPtr& fed : pane->linkTo()) {
            const std::optional<QPointF> from = jack(pane.get());
            const std::optional<QPointF> to = jack(fed.get());
            if (!from || !to)
                continue;
            cableDraw(painter, *from, *to, TolvaneWindow::cableColor(pane.get(), fed.get()), true);
            drawn |= cableRegion(*from, *to);
        }
    if (const TolvaneWindowPtr host = m_dragHost.lock())
        if (const std::optional<QPointF> from = jack(host.get())) {
            cableDraw(painter, *from, m_dragPoint, uiAccentColor(), false);
            drawn |= cableRegion(*from, m_dragPoint);
        }
    // Painting is clipped to the event's region, so only that part of each strip has really been
    // drawn by this paint.
    m_painted |= drawn & clip;
}

bool CableOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parent()) {
        setGeometry(parentWidget()->rect());
        redraw();
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        redraw();
    }
    // The watched widgets still have to handle their own moves and resizes.
    return false;
}

void cableDraw(QPainter& painter, QPointF a, QPointF b, const QColor& color, bool arrow)
{
    // Anything drawn further from the curve than now must also fit the margin in cableRegion(), or
    // it leaves traces when the cable moves.
    const Curve curve = cableCurve(a, b);
    QPainterPath path(curve.a);
    path.cubicTo(curve.c1, curve.c2, curve.b);

    painter.save();
    painter.setBrush(Qt::NoBrush);
    QColor shadow(Qt::black);
    shadow.setAlphaF(0.18f);
    painter.setPen(QPen(shadow, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    QColor stroke = color;
    stroke.setAlphaF(0.92f);
    painter.setPen(QPen(stroke, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);

    if (arrow) {
        // The curve and its tangent at parameter one half.
        const QPointF mid = (curve.a + 3 * curve.c1 + 3 * curve.c2 + curve.b) / 8;
        QPointF d = 0.75 * (curve.c1 - curve.a) + 1.5 * (curve.c2 - curve.c1) + 0.75 * (curve.b - curve.c2);
        // With coinciding ends the tangent is zero; the lower bound avoids a division by zero, and
        // the arrowhead shrinks to a point.
        const double length = std::max(std::hypot(d.x(), d.y()), 0.001);
        d /= length;
        const QPointF base = mid - 5 * d;
        // The tip lies 7 ahead of the middle, the two back corners 5 behind it and 6 to either
        // side. For ends at (0, 0) and (100, 0) the direction is (1, 0) and the middle (50,
        // 44.25), so the corners are (57, 44.25), (45, 50.25) and (45, 38.25).
        const QPointF corners[] = {mid + 7 * d, QPointF(base.x() - 6 * d.y(), base.y() + 6 * d.x()),
                                   QPointF(base.x() + 6 * d.y(), base.y() - 6 * d.x())};
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(corners, 3);
    }

    QColor rim(Qt::white);
    rim.setAlphaF(0.7f);
    // Drawn last, so the dots cover the ends of the stroke. Half of the rim's pen falls outside
    // the radius of 5, which makes them reach 5.75.
    for (const QPointF& end : {a, b}) {
        painter.setBrush(color);
        painter.setPen(QPen(rim, 1.5));
        painter.drawEllipse(QRectF(end.x() - 5, end.y() - 5, 10, 10));
    }
    painter.restore();
}
