/*
 * Shows a content widget in a panel inside the anchor's window, drawn with an arrow towards the
 * anchor. showBeside reparents the panel and watches the anchor and its ancestors below the
 * window; place then recomputes position, side and arrow height whenever one of them moves or
 * resizes. close ends the watching and hands the panel to uiDiscard, at once or after the fade, so
 * callers should not use it afterwards.
 */
#include "tolvane/platform/ui/ui-popover.h"

#include "tolvane/platform/ui/ui-animation.h"
#include "tolvane/platform/ui/ui-discard.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr int kRadius = 10;
constexpr int kArrowHalf = 9;
constexpr int kMargin = 4; ///< kept from the window's edges

} // namespace

UiPopover::UiPopover(QWidget* content) : QWidget(nullptr), m_content(content)
{
    // Without this, mouse events the panel leaves unhandled would pass to the window it lies in.
    setAttribute(Qt::WA_NoMousePropagation);
    content->setParent(this);
    resize(content->width() + arrow, content->height());
    content->move(arrow, 0);
    hide();
}

UiPopover::~UiPopover() = default;

void UiPopover::showBeside(QWidget* anchor, bool animated)
{
    if (anchor == nullptr || anchor->window() == nullptr)
        return;
    m_anchor = anchor;
    m_open = true;
    // setParent hides the widget, so show must come after it, and place needs the new parent for
    // its coordinates.
    setParent(anchor->window());
    // Every widget between the anchor and its window: when one moves or resizes (a
    // scroll, a relayout), the popover moves with the anchor.
    for (QWidget* w = anchor; w && w != anchor->window(); w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.push_back(w);
    }
    place();
    show();
    raise();
    if (!animated) {
        setShadow();
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    // The system's own popover animation: not slowed by the Peek slow motion.
    uiAnim::animate(fade, "opacity", 1.0, 0.2, uiAnim::easeOut(), [self = QPointer<UiPopover>(this)] {
        if (self && self->m_open)
            self->setShadow();
    });
}

// A widget holds one graphics effect and deletes the old one when given another, so this also
// removes the finished fade.
void UiPopover::setShadow()
{
    // A soft shadow under the panel sets it off from the one it cascades from.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
}

void UiPopover::close(bool animated)
{
    // Cleared first, so that a fade-in still running does not replace the fade-out with the shadow
    // when it completes.
    m_open = false;
    for (const QPointer<QWidget>& w : m_watched)
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!animated || !isVisible()) {
        uiDiscard(this);
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade);
    uiAnim::animate(fade, "opacity", 0.0, 0.15, uiAnim::easeOut());
    // Gone by the clock: the fade's completion would never come if its effect went first.
    uiAnim::after(0.15, this, [self = QPointer<UiPopover>(this)] { uiDiscard(self); });
}

void UiPopover::place()
{
    QWidget* host = parentWidget();
    if (!m_anchor || host == nullptr)
        return;
    const QRect at(m_anchor->mapTo(host, QPoint(0, 0)), m_anchor->size());
    const int w = width();
    const int h = height();
    // Flips only if the right side lacks room and the left has it. In an 800-wide host, an anchor
    // spanning 500 to 599 and a 211-wide panel would end at 811, past 796, so x becomes 289.
    m_flipped = at.right() + 1 + w > host->width() - kMargin && at.left() - w >= kMargin;
    const int x = m_flipped ? at.left() - w : at.right() + 1;
    const int centre = at.center().y();
    // For a panel taller than the host, maxY is kMargin, which keeps the clamp's bounds in order
    // and the panel's top in view.
    const int maxY = std::max(kMargin, host->height() - kMargin - h);
    const int y = std::clamp(centre - h / 2, kMargin, maxY);
    // Keeps the arrow's base on the straight part of the side: radius 10 plus half-width 9 puts
    // its middle at least 19 from the top, and from the bottom too if the panel is 38 or higher.
    m_arrowY = std::clamp(centre - y, kRadius + kArrowHalf,
                          std::max(kRadius + kArrowHalf, h - kRadius - kArrowHalf));
    m_content->move(m_flipped ? 0 : arrow, 0);
    move(x, y);
    update();
}

bool UiPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (m_open && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QWidget::eventFilter(watched, event);
}

void UiPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = m_flipped ? QRectF(0.5, 0.5, width() - arrow - 1, height() - 1)
                                  : QRectF(arrow + 0.5, 0.5, width() - arrow - 1, height() - 1);
    QPainterPath shape;
    shape.addRoundedRect(body, kRadius, kRadius);
    QPainterPath tip;
    const double edge = m_flipped ? body.right() : body.left();
    const double point = m_flipped ? width() - 0.5 : 0.5;
    tip.moveTo(edge, m_arrowY - kArrowHalf);
    tip.lineTo(point, m_arrowY);
    tip.lineTo(edge, m_arrowY + kArrowHalf);
    tip.closeSubpath();
    // Uniting the two leaves one outline, with no line where the arrow meets the panel.
    shape = shape.united(tip);
    painter.fillPath(shape, QColor(250, 250, 250));
    painter.setPen(QPen(uiSeparatorColor(), 1));
    painter.drawPath(shape);
}
