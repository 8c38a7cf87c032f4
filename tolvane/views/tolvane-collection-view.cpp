/*
 * Overrides two hooks of the base collection view, so that a Ctrl-click selects and empty space
 * offers the background menu.
 */
#include "tolvane/views/tolvane-collection-view.h"

#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"

TolvaneCollectionView::TolvaneCollectionView(Direction direction, QWidget* parent)
    : CollectionView(direction, parent)
{
}

bool TolvaneCollectionView::commandClick(const QModelIndex& index, QMouseEvent*)
{
    // Focus is requested before the selection changes.
    setFocus(Qt::MouseFocusReason);
    selectExactly(index);
    return true;
}

QMenu* TolvaneCollectionView::emptyAreaMenu(const QPoint&)
{
    return menuWidget(backgroundMenu(), this);
}
