/*
 * Shows a strip as a horizontal collection view nested in one cell, fed by a small two-level model
 * that holds the strip's nodes. `show` stores the tile settings, swaps the model's nodes and has
 * the layout made again. The inner view then comes back to the cell, which is its delegate, for
 * the section's measures and for tiles configured from those same nodes. The cell owns the model
 * outright but holds the view weakly, and the registrar lets the cell be created and filled by its
 * kind.
 */
#include "tolvane/views/icon-strip-cell.h"

#include "tolvane/views/icon-cell.h"
#include "tolvane/views/icon-kinds.h"
#include "tolvane/views/icon-source.h"
#include "tolvane/views/tolvane-collection-view.h"

#include <QAbstractItemModel>
#include <QScrollBar>
#include <algorithm>

/// The inner view's model: one section whose items are the strip's nodes.
class StripModel final : public QAbstractItemModel {
public:
    std::vector<DirNodePtr> nodes;

    /// Replaces the nodes.
    void reset(std::vector<DirNodePtr> replacement)
    {
        // The reset brackets the swap because an index carries just a row and a level: one kept
        // from the old nodes would silently point at a different node.
        beginResetModel();
        nodes = std::move(replacement);
        endResetModel();
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        // The bound comes from `rowCount`, so a tile as parent, having no rows, yields no index.
        // With 3 nodes the section accepts rows 0 to 2.
        if (column != 0 || row < 0 || row >= rowCount(parent))
            return {};
        // The internal id records the level alone. That is enough because there is a single
        // section, so `parent` can answer row 0 for every tile.
        return createIndex(row, 0, parent.isValid() ? kItem : kSection);
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid() || child.internalId() == kSection)
            return {};
        return createIndex(0, 0, kSection);
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (!parent.isValid())
            return 1;
        return parent.internalId() == kSection ? static_cast<int>(nodes.size()) : 0;
    }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The section itself is enabled but not selectable, which keeps the selection to tiles.
        return index.isValid() && index.internalId() == kItem ? Qt::ItemIsSelectable | Qt::ItemIsEnabled
                                                              : Qt::ItemIsEnabled;
    }

private:
    static constexpr quintptr kSection = 1;
    static constexpr quintptr kItem = 2;
};

namespace {

const IconKinds::Registrar s_kind(
    IconKinds::stripCell, []() -> CollectionCell* { return new IconStripCell; },
    [](CollectionCell& cell, const IconKinds::ItemContext& context) {
        static_cast<IconStripCell&>(cell).show(context.sec.nodes, context.sec.thumbs, context.sec.iconSize,
                                               iconTileSize(context.itemSize, context.sec.iconSize));
    });

} // namespace

QSizeF iconTileSize(QSizeF base, double iconSize)
{
    // Base (100, 90) with icon size 64 gives (max(100, 116), 90 + 16) = (116, 106); icon size 48
    // leaves that base unchanged.
    return {std::max(base.width(), iconSize + 52), base.height() + iconSize - 48};
}

IconStripCell::IconStripCell() : m_model(std::make_unique<StripModel>())
{
    auto* inner = new TolvaneCollectionView(CollectionView::Direction::horizontal);
    // `cellFor` dequeues tiles from this inner view, so the kinds have to be registered on it as
    // well as on the outer one.
    IconKinds::registerAll(*inner);
    inner->setCollectionDelegate(this);
    inner->setModel(m_model.get());
    inner->setFrameShape(QFrame::NoFrame);
    inner->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    inner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A slim scroller in the strip's bottom margin, in place of the full scroll bar.
    inner->horizontalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:horizontal { height: 8px; background: transparent; margin: 0; border: none; }"
        "QScrollBar::handle:horizontal { background: rgba(0, 0, 0, 70); border-radius: 3px; min-width: 32px;"
        " margin: 1px 0; }"
        "QScrollBar::handle:horizontal:hover { background: rgba(0, 0, 0, 110); }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; height: 0; border: "
        "none; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }"));
    m_inner = inner;
}

// The weak pointer is null if the view was already destroyed elsewhere, and deleting null does
// nothing. The model member is released after this body.
IconStripCell::~IconStripCell()
{
    // The view goes before the model it shows.
    delete m_inner.data();
}

void IconStripCell::show(std::vector<DirNodePtr> nodes, bool thumbs, double iconSize, QSizeF tileSize)
{
    // The settings are stored before the model is reset, since the view reads them back through
    // `sectionSpec` and `cellFor`.
    m_thumbs = thumbs;
    m_iconSize = iconSize;
    m_tileSize = tileSize;
    m_model->reset(std::move(nodes));
    if (m_inner) {
        // The tile size lives in this cell and not in the model, so the layout has to be dropped
        // explicitly.
        m_inner->invalidateLayout();
        m_inner->horizontalScrollBar()->setValue(0);
    }
}

const std::vector<DirNodePtr>& IconStripCell::nodes() const
{
    return m_model->nodes;
}

QWidget* IconStripCell::widget() const
{
    return m_inner.data();
}

void IconStripCell::refresh()
{
    if (m_inner)
        m_inner->refreshVisible();
}

CollectionSectionSpec IconStripCell::sectionSpec(const CollectionView&, int) const
{
    CollectionSectionSpec spec;
    spec.itemSize = m_tileSize;
    spec.insets = QMarginsF(0, 0, 0, 0);
    spec.itemSpacing = 10;
    spec.lineSpacing = 10;
    return spec;
}

CollectionCell* IconStripCell::cellFor(CollectionView& view, const QModelIndex& index)
{
    auto* tile = static_cast<IconCell*>(view.dequeueCell(IconKinds::iconCell));
    // A row beyond the nodes returns the tile without configuring it, and a null tile is passed on
    // as null.
    if (tile != nullptr && index.row() < static_cast<int>(m_model->nodes.size()))
        tile->configure(m_model->nodes[static_cast<std::size_t>(index.row())], m_thumbs, m_iconSize);
    return tile;
}

QModelIndexList IconStripCell::shouldDeselect(CollectionView& view, const QModelIndexList& proposed,
                                              const QMouseEvent* event)
{
    return iconShouldDeselect(view, proposed, event);
}
