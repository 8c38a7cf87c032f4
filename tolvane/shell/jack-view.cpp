/*
 * Paints the jack and turns mouse gestures into calls that link or unlink panes. A left press arms
 * the gesture, a move turns it into a drag drawn by the cable overlay, and the release links to
 * the pane under the pointer or, if nothing moved, unlinks this one. Two flags carry that state
 * between events, and the window losing its active state resets them. The links themselves are
 * kept by TolvaneWindow; pane and window are locked anew in each handler, as either may have gone
 * in between.
 */
#include "tolvane/shell/jack-view.h"

#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/cable-overlay.h"
#include "tolvane/shell/pane-view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// Either direction counts: entries in linkTo() make the pane the FROM end, a linkFrom() makes it
// the TO end.
bool hasCable(TolvaneWindow* pane)
{
    return !pane->linkTo().empty() || pane->linkFrom() != nullptr;
}

} // namespace

// A null owner leaves m_owner empty, and the jack then behaves like one whose window has gone.
JackView::JackView(const TolvaneWindowPtr& host, TolvaneWindow* owner, QWidget* parent)
    : QWidget(parent), m_host(host),
      m_owner(owner != nullptr ? owner->weak_from_this() : std::weak_ptr<TolvaneWindow>())
{
    setFixedSize(size, size);
    setToolTip(
        QStringLiteral("Cable: drag from this jack to another pane's jack. This pane = FROM (browses), "
                       "target = TO (shows what you open). Click to detach; right-click for options."));
}

// The returned pointer does not keep the window alive, so handlers fetch it for each event instead
// of storing it.
CableOverlay* JackView::overlay() const
{
    const TolvaneWindowPtr owner = m_owner.lock();
    return owner != nullptr ? owner->cableOverlay() : nullptr;
}

QPointF JackView::overlayPoint(QPointF global) const
{
    CableOverlay* cables = overlay();
    return cables != nullptr ? cables->mapFromGlobal(global) : QPointF();
}

void JackView::paintEvent(QPaintEvent*)
{
    const TolvaneWindowPtr host = m_host.lock();
    const TolvaneWindowPtr partner = host != nullptr ? host->linkPartner() : nullptr;
    const QColor color =
        partner != nullptr ? TolvaneWindow::cableColor(host.get(), partner.get()) : uiSecondaryLabelColor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.setPen(QPen(color, 1.5));
    painter.setBrush(Qt::NoBrush);
    // In the 16-pixel square this ring is 11 wide, or 9.5 inside its 1.5 pen. The disc of a cabled
    // pane is 6 wide, which leaves a gap of 1.75 all round.
    painter.drawEllipse(bounds.adjusted(2.5, 2.5, -2.5, -2.5));
    if (partner != nullptr) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(bounds.adjusted(5, 5, -5, -5));
    }
}

void JackView::enterEvent(QEnterEvent*)
{
    const TolvaneWindowPtr host = m_host.lock();
    CableOverlay* cables = overlay();
    // Hovering shows the cables only in the active window and only for a pane that has one.
    if (host != nullptr && cables != nullptr && isActiveWindow() && hasCable(host.get()))
        cables->showCables(std::nullopt);
}

void JackView::leaveEvent(QEvent*)
{
    if (CableOverlay* cables = overlay())
        cables->scheduleFade(0.4);
}

void JackView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_moved = false;
    // An accepted press keeps the mouse with the jack: the parent does not get it, and the moves
    // and the release arrive here even after the pointer has left the 16 pixels.
    event->accept();
}

void JackView::mouseMoveEvent(QMouseEvent* event)
{
    const TolvaneWindowPtr host = m_host.lock();
    CableOverlay* cables = overlay();
    if (!m_pressed || host == nullptr || m_owner.expired() || cables == nullptr ||
        !(event->buttons() & Qt::LeftButton))
        return;
    // Any move at all makes this a drag, after which the release no longer detaches.
    m_moved = true;
    cables->showCables(std::nullopt);
    cables->setDrag(host.get(), overlayPoint(event->globalPosition()));
}

void JackView::mouseReleaseEvent(QMouseEvent* event)
{
    const TolvaneWindowPtr host = m_host.lock();
    const TolvaneWindowPtr owner = m_owner.lock();
    CableOverlay* cables = overlay();
    if (!m_pressed || host == nullptr || owner == nullptr || cables == nullptr ||
        event->button() != Qt::LeftButton)
        return;
    // The gesture is ended and its line removed before anything is linked or unlinked, so every
    // way out below leaves the jack ready for the next press.
    m_pressed = false;
    cables->clearDrag();
    if (!m_moved) {
        owner->unlinkAll(host.get());
        return;
    }
    m_moved = false;
    // Anywhere on another pane's view, not only on its jack.
    for (PaneView* view : owner->paneViews()) {
        // Letting go over the pane's own view makes no link. Over no pane at all the loop runs out
        // and the existing cables stay as they are.
        if (view->host() == host.get())
            continue;
        if (view->rect().contains(view->mapFromGlobal(event->globalPosition()).toPoint())) {
            owner->link(host.get(), view->host());
            return;
        }
    }
}

QMenu* JackView::menu()
{
    const TolvaneWindowPtr host = m_host.lock();
    if (host == nullptr || m_owner.expired())
        return nullptr;
    auto* menu = new QMenu;
    if (!hasCable(host.get())) {
        menu->addAction(QStringLiteral("Drag to another pane: this = FROM, target = TO"))->setEnabled(false);
        return menu;
    }
    const bool from = host->linkFrom() != nullptr;
    const bool to = !host->linkTo().empty();
    // A pane with a linkFrom() and an empty linkTo() is shown as "TO".
    const QString role = from && to ? QStringLiteral("TO and FROM")
                         : from     ? QStringLiteral("TO")
                                    : QStringLiteral("FROM");
    menu->addAction(QStringLiteral("This pane is ") + role)->setEnabled(false);
    menu->addSeparator();
    // The menu has no parent and can outlive the jack while it is open, so its actions check that
    // the jack is still there.
    const QPointer<JackView> self(this);
    QAction* mirror = menu->addAction(QStringLiteral("Mirror: FROM enters folders too"), menu, [self] {
        if (self != nullptr)
            self->toggleMirror();
    });
    mirror->setCheckable(true);
    mirror->setChecked(host->mirrorShown());
    menu->addAction(QStringLiteral("Swap FROM \u21C4 TO"), menu, [self] {
        if (self != nullptr)
            self->swapDir();
    });
    menu->addAction(QStringLiteral("Detach cable"), menu, [self] {
        if (self != nullptr)
            self->detach();
    });
    return menu;
}

void JackView::toggleMirror()
{
    const TolvaneWindowPtr host = m_host.lock();
    if (host != nullptr && !m_owner.expired())
        host->toggleMirror();
}

void JackView::swapDir()
{
    const TolvaneWindowPtr host = m_host.lock();
    if (const TolvaneWindowPtr owner = m_owner.lock(); host != nullptr && owner != nullptr)
        owner->linkSwap(host.get());
}

void JackView::detach()
{
    const TolvaneWindowPtr host = m_host.lock();
    if (const TolvaneWindowPtr owner = m_owner.lock(); host != nullptr && owner != nullptr)
        owner->unlinkAll(host.get());
}

bool JackView::event(QEvent* event)
{
    // The release may go elsewhere once the window is inactive. With m_pressed cleared, a release
    // that does arrive returns at its first check. The event still goes on to the base class.
    if (event->type() == QEvent::WindowDeactivate && m_pressed) {
        m_pressed = false;
        if (CableOverlay* cables = overlay(); cables != nullptr && m_moved)
            cables->clearDrag();
        m_moved = false;
    }
    return QWidget::event(event);
}

void JackView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* shown = menu();
    if (shown == nullptr)
        return;
    // popup() returns while the menu is still open, so the menu is left to delete itself when it
    // closes.
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(event->globalPos());
    event->accept();
}
