#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/platform/ui/collection-view.h"

#include <QPointer>
#include <QSizeF>
#include <memory>
#include <vector>

class StripModel;

/// The item of a strip section of the icon view: one item as wide as the view holding a
/// sideways-scrolling row of icon tiles, a horizontal collection view of its own with its
/// own selection, which realises only the tiles on screen. A wheel turn more vertical
/// than sideways scrolls the icon view around it; any other turn scrolls the strip.
/// Collapsed cards and the groups of the rows layout show as strips. Main thread.
class IconStripCell final : public CollectionCell, public CollectionViewDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconStripCell)

public:
    IconStripCell();
    ~IconStripCell() override;

    /// Shows `nodes` as tiles of `tileSize` with icons of `iconSize` (real previews with
    /// `thumbs`) and reloads the inner view, its selection cleared and scrolled to the start.
    void show(std::vector<DirNodePtr> nodes, bool thumbs, double iconSize, QSizeF tileSize);

    const std::vector<DirNodePtr>& nodes() const;
    bool thumbs() const { return m_thumbs; }
    double iconSize() const { return m_iconSize; }
    QSizeF tileSize() const { return m_tileSize; }
    /// The inner view.
    CollectionView* inner() const { return m_inner.data(); }

    // CollectionCell
    QWidget* widget() const override;
    /// The inner view's visible tiles show their info again.
    void refresh() override;

    // CollectionViewDelegate of the inner view
    CollectionSectionSpec sectionSpec(const CollectionView& view, int section) const override;
    CollectionCell* cellFor(CollectionView& view, const QModelIndex& index) override;
    QModelIndexList shouldDeselect(CollectionView& view, const QModelIndexList& proposed,
                                   const QMouseEvent* event) override;

private:
    std::unique_ptr<StripModel> m_model;
    QPointer<CollectionView> m_inner;
    bool m_thumbs = false;
    double m_iconSize = 48;
    QSizeF m_tileSize{100, 90};
};

/// The size of a tile of icon size `iconSize` in a strip or grid whose layout gives items
/// of `base` (w, h): (max(w, iconSize + 52), h + iconSize − 48).
QSizeF iconTileSize(QSizeF base, double iconSize);
