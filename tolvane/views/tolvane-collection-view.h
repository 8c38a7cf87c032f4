#pragma once

#include "tolvane/platform/ui/collection-view.h"

/// The collection view of the icon view and of every strip inside it: a right-click
/// beside the items shows the empty-area menu, and a Ctrl-click on an item makes it the
/// only selected one, never deselects it, opens nothing and tells no delegate. Main thread.
class TolvaneCollectionView final : public CollectionView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TolvaneCollectionView)

public:
    explicit TolvaneCollectionView(Direction direction = Direction::vertical, QWidget* parent = nullptr);

protected:
    bool commandClick(const QModelIndex& index, QMouseEvent* event) override;
    QMenu* emptyAreaMenu(const QPoint& pos) override;
};
