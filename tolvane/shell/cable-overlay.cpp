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
    const double sag = 0.35 * std::hypot(b.x() - a.x(), b.y() - a.y()) + 24;
    return {a, QPointF(a.x(), a.y() + sag), QPointF(b.x(), b.y() + sag), b};
}

} // namespace

CableOverlay::CableOverlay(TolvaneWindow* owner, QWidget* parent)
    : QWidget(parent), m_owner(owner != nullptr ? owner->weak_from_this() : std::weak_ptr<TolvaneWindow>())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_fadeWork.setSingleShot(true);
    connect(&m_fadeWork, &QTimer::timeout, this, [this] { animateAlpha(0, kFadeOut); });
    if (parent != nullptr) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    raise();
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
            return mapFromGlobal(plug->mapToGlobal(QRectF(plug->rect()).center()));
        }
    return std::nullopt;
}

void CableOverlay::setAlpha(qreal alpha)
{
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    update((cablesBounds() | m_painted).toAlignedRect());
}

void CableOverlay::animateAlpha(double target, double seconds)
{
    if (m_fade != nullptr)
        m_fade->stop();
    m_fade = uiAnim::animate(this, "alpha", target, seconds, uiAnim::easeOut());
}

void CableOverlay::scheduleFade(double seconds)
{
    m_fadeWork.start(uiAnim::scaledMs(seconds));
}

void CableOverlay::cancelFade()
{
    m_fadeWork.stop();
}

void CableOverlay::showCables(std::optional<double> stayFor)
{
    cancelFade();
    animateAlpha(1, kFadeIn);
    if (stayFor)
        scheduleFade(*stayFor);
}

void CableOverlay::setDrag(TolvaneWindow* host, QPointF point)
{
    const QRectF before = dragBounds();
    m_dragHost = host != nullptr ? host->weak_from_this() : std::weak_ptr<TolvaneWindow>();
    m_dragPoint = point;
    update((before | dragBounds()).toAlignedRect());
}

void CableOverlay::clearDrag()
{
    const QRectF before = dragBounds();
    m_dragHost.reset();
    update(before.toAlignedRect());
}

void CableOverlay::redraw()
{
    if (m_alpha > 0)
        update((cablesBounds() | m_painted).toAlignedRect());
}

void CableOverlay::watch(const std::vector<PaneView*>& views)
{
    // Installing a filter again only moves it to the front.
    for (PaneView* view : views)
        view->installEventFilter(this);
}

QRectF CableOverlay::cableBounds(QPointF a, QPointF b)
{
    const Curve curve = cableCurve(a, b);
    // The curve lies inside its control points; the arrow reaches 7 beyond the curve,
    // the dots and the shadow less.
    const double left = std::min({curve.a.x(), curve.c1.x(), curve.c2.x(), curve.b.x()});
    const double right = std::max({curve.a.x(), curve.c1.x(), curve.c2.x(), curve.b.x()});
    const double top = std::min({curve.a.y(), curve.c1.y(), curve.c2.y(), curve.b.y()});
    const double bottom = std::max({curve.a.y(), curve.c1.y(), curve.c2.y(), curve.b.y()});
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-10, -10, 10, 10);
}

QRectF CableOverlay::cablesBounds() const
{
    QRectF bounds = dragBounds();
    const TolvaneWindowPtr owner = m_owner.lock();
    if (owner == nullptr)
        return bounds;
    for (const TolvaneWindowPtr& pane : owner->panes())
        for (const TolvaneWindowPtr& fed : pane->linkTo()) {
            const std::optional<QPointF> from = jack(pane.get());
            const std::optional<QPointF> to = jack(fed.get());
            if (from && to)
                bounds |= cableBounds(*from, *to);
        }
    return bounds;
}

QRectF CableOverlay::dragBounds() const
{
    const TolvaneWindowPtr host = m_dragHost.lock();
    if (host == nullptr)
        return {};
    const std::optional<QPointF> from = jack(host.get());
    return from ? cableBounds(*from, m_dragPoint) : QRectF();
}

void CableOverlay::paintEvent(QPaintEvent*)
{
    m_painted = QRectF();
    const TolvaneWindowPtr owner = m_owner.lock();
    if (owner == nullptr || m_alpha <= 0)
        return;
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
            m_painted |= cableBounds(*from, *to);
        }
    if (const TolvaneWindowPtr host = m_dragHost.lock())
        if (const std::optional<QPointF> from = jack(host.get())) {
            cableDraw(painter, *from, m_dragPoint, uiAccentColor(), false);
            m_painted |= cableBounds(*from, m_dragPoint);
        }
}

bool CableOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parent()) {
        setGeometry(parentWidget()->rect());
        redraw();
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        redraw();
    }
    return false;
}

void cableDraw(QPainter& painter, QPointF a, QPointF b, const QColor& color, bool arrow)
{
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
        const double length = std::max(std::hypot(d.x(), d.y()), 0.001);
        d /= length;
        const QPointF base = mid - 5 * d;
        const QPointF corners[] = {mid + 7 * d, QPointF(base.x() - 6 * d.y(), base.y() + 6 * d.x()),
                                   QPointF(base.x() + 6 * d.y(), base.y() - 6 * d.x())};
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(corners, 3);
    }

    QColor rim(Qt::white);
    rim.setAlphaF(0.7f);
    for (const QPointF& end : {a, b}) {
        painter.setBrush(color);
        painter.setPen(QPen(rim, 1.5));
        painter.drawEllipse(QRectF(end.x() - 5, end.y() - 5, 10, 10));
    }
    painter.restore();
}
