/*
 * Paints a view's rounded card and then its content, both at an opacity multiplied up the parent
 * chain. The setters schedule a repaint only when the value differs, so repeating a value costs
 * nothing. The product is computed anew at each paint, so a child keeps no copy of an ancestor's
 * opacity.
 */
#include "tolvane/peek/flipped-view.h"

#include <QPainter>
#include <QPainterPath>

FlippedView::FlippedView(QWidget* parent) : QWidget(parent) {}

FlippedView::FlippedView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
}

void FlippedView::setLook(const LabLook& look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void FlippedView::setAlpha(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    // Repainting this view repaints the Peek views inside it, which read the new value.
    update();
}

double FlippedView::effectiveAlpha() const
{
    double alpha = m_alpha;
    // A plain widget in between adds no factor but does not end the walk. With 0.5 here and 0.5 on
    // one Peek ancestor the result is 0.25.
    for (const QWidget* up = parentWidget(); up != nullptr && alpha > 0; up = up->parentWidget())
        if (const auto* view = qobject_cast<const FlippedView*>(up))
            alpha *= view->m_alpha;
    return alpha;
}

void FlippedView::paintEvent(QPaintEvent*)
{
    const double alpha = effectiveAlpha();
    if (alpha <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(alpha);
    if (m_look.fill.isValid() || m_look.borderWidth > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the path, so the box moves in by half the border; a 2.5 border
        // moves it by 1.25 and stays inside the widget.
        const double inset = m_look.borderWidth / 2;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // A radius of 20 in a box 30 high becomes 15; the outer max covers a box the inset made
        // negative.
        const double radius = std::max(0.0, std::min(m_look.radius, std::min(box.width(), box.height()) / 2));
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        if (m_look.fill.isValid())
            painter.fillPath(shape, m_look.fill);
        if (m_look.borderWidth > 0 && m_look.borderColor.isValid()) {
            painter.setPen(QPen(m_look.borderColor, m_look.borderWidth));
            painter.drawPath(shape);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    paintContent(painter);
}

void FlippedView::paintContent(QPainter&) {}
