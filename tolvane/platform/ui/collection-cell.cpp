/*
 * Gives cells their default behaviour: geometry and repaints are delegated to the view, while
 * painting, menus and double-clicks do nothing until a subclass overrides them.
 */
#include "tolvane/platform/ui/collection-cell.h"

#include "tolvane/platform/ui/collection-view.h"

CollectionCell::CollectionCell() = default;

CollectionCell::~CollectionCell() = default;

CollectionView* CollectionCell::collectionView() const
{
    return m_view.data();
}

QRect CollectionCell::frame() const
{
    // The guarded pointer turns null when the view is destroyed, so a leftover cell gets an empty
    // frame.
    if (m_view == nullptr || !m_index.isValid())
        return {};
    return m_view->visualRect(m_index);
}

void CollectionCell::update()
{
    if (m_view != nullptr && m_index.isValid())
        m_view->viewport()->update(frame());
}

void CollectionCell::paint(QPainter&, const QRect&) const {}

void CollectionCell::selectionChanged()
{
    update();
}

QMenu* CollectionCell::contextMenu(QWidget*)
{
    return nullptr;
}

void CollectionCell::activated(Qt::KeyboardModifiers) {}
