#include "tolvane/platform/ui/ui-discard.h"

#include <QApplication>
#include <QScrollArea>
#include <QWidget>

namespace {

/// When the keyboard focus lies in `widget`, hands it to the nearest ancestor that takes
/// focus. Hiding a widget that holds the focus would otherwise pass it along the tab
/// chain to whatever widget comes next, and a scroll area around both scrolls to show
/// that one: a view rebuilt from a click inside it would make the area jump to some
/// unrelated part of its document. Without such an ancestor Qt's own hand-over stands.
void yieldFocus(QWidget* widget)
{
    QWidget* focus = widget->window()->focusWidget();
    if (!focus || (focus != widget && !widget->isAncestorOf(focus)))
        return;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up->focusPolicy() != Qt::NoFocus && up->isEnabled() && up->isVisible()) {
            up->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (up->isWindow())
            return;
    }
}

} // namespace

bool uiHoldsFocus(const QWidget* widget)
{
    const QWidget* focus = QApplication::focusWidget();
    return widget != nullptr && focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

void uiDiscard(QWidget* widget)
{
    if (!widget)
        return;
    yieldFocus(widget);
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void uiDiscardChildren(QWidget* parent)
{
    if (!parent)
        return;
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        uiDiscard(child);
}

void uiReplaceDocument(QScrollArea* area, QWidget* document)
{
    if (!area)
        return;
    QWidget* old = area->takeWidget();
    area->setWidget(document);
    // Setting the current document again must not discard it.
    if (old != document)
        uiDiscard(old);
}
