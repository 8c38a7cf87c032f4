#include "tolvane/peek/peek-button.h"

#include <QChildEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

PeekButton::PeekButton(const QRect& frame, QWidget* parent) : FlippedView(frame, parent)
{
    setMouseTracking(true);
}

void PeekButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // A copy: the callback may replace the button's callbacks or discard the button.
    const std::function<void()> click = onClick;
    if (click)
        click();
}

void PeekButton::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(event->position());
    event->ignore();
}

void PeekButton::enterEvent(QEnterEvent*)
{
    if (onHover)
        onHover(true);
}

void PeekButton::leaveEvent(QEvent*)
{
    if (onHover)
        onHover(false);
}

void PeekButton::childEvent(QChildEvent* event)
{
    // The plate and labels inside are drawn only: the mouse passes through them to here.
    if (event->added() || event->polished())
        if (auto* child = qobject_cast<QWidget*>(event->child()))
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    FlippedView::childEvent(event);
}

bool PeekButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The children take no mouse, so their tool tips are shown from here.
        auto* help = static_cast<QHelpEvent*>(event);
        const QList<QWidget*> children = findChildren<QWidget*>();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            QWidget* child = *it;
            if (child->isVisible() && !child->toolTip().isEmpty() &&
                child->rect().contains(child->mapFrom(this, help->pos()))) {
                QToolTip::showText(help->globalPos(), child->toolTip(), child);
                return true;
            }
        }
        if (toolTip().isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
    }
    return FlippedView::event(event);
}
