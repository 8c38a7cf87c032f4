/*
 * Takes widgets off the screen and out of their parent immediately but leaves their destruction to
 * the event loop, so a handler still running inside one can return.
 */
#include "tolvane/platform/ui/ui-discard.h"

#include <QScrollArea>
#include <QWidget>

void uiDiscard(QWidget* widget)
{
    if (!widget)
        return;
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
