#include "tolvane/platform/ui/collection-view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Headers are plain widgets, so their kind travels with them as a dynamic property; recycleHeader
// reads it to choose the pool.
constexpr const char* kKindProperty = "collectionKind";
constexpr double kDecorationMargin = 64;

quint64 keyOf(CollectionIndex index)
{
    // The section takes the upper 32 bits and the item the lower, so section 2, item 5 gives
    // 0x200000005. Going through quint32 keeps a negative value from spreading its sign over the
    // other half. paintEvent takes the key apart again.
    return (static_cast<quint64>(static_cast<quint32>(index.section)) << 32) |
           static_cast<quint32>(index.item);
}

QRect pixelRect(const QRectF& rect)
{
    // Edges are rounded, not sizes, so rectangles that share an edge still share it in pixels. A
    // span from 10.4 to 20.6 becomes 10 to 21, 11 wide, where rounding its width of 10.2 would
    // give 10.
    const int left = static_cast<int>(std::lround(rect.left()));
    const int top = static_cast<int>(std::lround(rect.top()));
    return {left, top, static_cast<int>(std::lround(rect.right())) - left,
            static_cast<int>(std::lround(rect.bottom())) - top};
}

} // namespace

// --- CollectionViewDelegate ------------------------------------------------------------------

QWidget* CollectionViewDelegate::headerFor(CollectionView&, int)
{
    return nullptr;
}

void CollectionViewDelegate::didSelect(CollectionView&, const QModelIndex&) {}

QModelIndexList CollectionViewDelegate::shouldDeselect(CollectionView&, const QModelIndexList& proposed,
                                                       const QMouseEvent*)
{
    // Without an override every proposed item is deselected; an override may return fewer, or none
    // to keep the selection.
    return proposed;
}

// --- CollectionView ------------------------------------------------------------------------

CollectionView::CollectionView(Direction direction, QWidget* parent)
    : QAbstractItemView(parent), m_layout(direction)
{
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setAutoScroll(false);
    // No fill of its own: what lies behind (the window, a card) shows through.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    if (direction == Direction::horizontal)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CollectionView::~CollectionView()
{
    // Cells go before the viewport, so a cell may delete the widget it placed there.
    m_cells.clear();
    // The maps hold plain pointers and delete nothing. Cells in use and pooled cells alike are
    // children of the view since dequeueCell, so the search for direct children finds both.
    m_cellPool.clear();
    qDeleteAll(findChildren<CollectionCell*>(QString(), Qt::FindDirectChildrenOnly));
}

void CollectionView::setCollectionDelegate(CollectionViewDelegate* delegate)
{
    m_delegate = delegate;
    // Remembers whether the delegate is a QObject, so that liveDelegate() can tell one that has
    // been destroyed from one that never was an object. A delegate that is no QObject cannot be
    // watched: it must outlive the view's use of it or be replaced here first.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
    // The cells in view came from the former delegate; unless they leave m_cells, realise() keeps
    // them and never asks the new one.
    recycleAll();
    invalidateLayout();
}

CollectionViewDelegate* CollectionView::liveDelegate() const
{
    if (m_delegateIsObject && m_delegateObject == nullptr)
        return nullptr;
    return m_delegate;
}

CollectionViewDelegate* CollectionView::collectionDelegate() const
{
    return liveDelegate();
}

void CollectionView::setDecorator(std::unique_ptr<CollectionDecorator> decorator)
{
    m_decorator = std::move(decorator);
    // Decorations are computed together with the layout, so a new decorator needs a new layout
    // pass.
    invalidateLayout();
}

void CollectionView::registerCell(const QString& kind, std::function<CollectionCell*()> make)
{
    // A new maker serves only cells still to be made: dequeueCell empties the pool of that kind
    // first.
    m_cellMakers[kind] = std::move(make);
}

void CollectionView::registerHeader(const QString& kind, std::function<QWidget*()> make)
{
    m_headerMakers[kind] = std::move(make);
}

CollectionCell* CollectionView::dequeueCell(const QString& kind)
{
    // The cell handed out is in neither the pool nor m_cells until cellFor returns it to
    // realise(), so a delegate should dequeue only what it returns.
    std::vector<CollectionCell*>& pool = m_cellPool[kind];
    if (!pool.empty()) {
        CollectionCell* cell = pool.back();
        pool.pop_back();
        return cell;
    }
    const auto maker = m_cellMakers.find(kind);
    if (maker == m_cellMakers.end() || !maker->second)
        return nullptr;
    CollectionCell* cell = maker->second();
    if (cell == nullptr)
        return nullptr;
    // recycle() files the cell by its kind, and the parent set here is what makes the destructor
    // find it.
    cell->m_kind = kind;
    cell->m_view = this;
    cell->setParent(this);
    return cell;
}

QWidget* CollectionView::dequeueHeader(const QString& kind)
{
    std::vector<QPointer<QWidget>>& pool = m_headerPool[kind];
    // Pooled headers are children of the viewport and may be destroyed elsewhere, so the pool
    // holds guarded pointers and dead ones are skipped.
    while (!pool.empty()) {
        QPointer<QWidget> header = pool.back();
        pool.pop_back();
        if (header != nullptr)
            return header;
    }
    const auto maker = m_headerMakers.find(kind);
    if (maker == m_headerMakers.end() || !maker->second)
        return nullptr;
    QWidget* header = maker->second();
    if (header == nullptr)
        return nullptr;
    header->setProperty(kKindProperty, kind);
    header->setParent(viewport());
    header->hide();
    return header;
}

double CollectionView::layoutExtent() const
{
    const QSize size = viewport()->size();
    return direction() == Direction::vertical ? size.width() : size.height();
}

const CollectionLayout& CollectionView::collectionLayout() const
{
    const double extent = layoutExtent();
    // The exact comparison is sound because the extent comes from a whole number of pixels.
    if (!m_layoutDirty && extent == m_laidOutExtent)
        return m_layout;
    // Both marks are set before the delegate and the decorator are called. If one of them asks for
    // collectionLayout() meanwhile, it gets m_layout as it stands instead of starting the same
    // pass again without end.
    m_layoutDirty = false;
    m_laidOutExtent = extent;
    std::vector<CollectionSectionSpec> specs;
    if (QAbstractItemModel* items = model()) {
        const int sections = items->rowCount();
        specs.reserve(static_cast<std::size_t>(std::max(0, sections)));
        CollectionViewDelegate* delegate = liveDelegate();
        for (int section = 0; section < sections; ++section) {
            CollectionSectionSpec spec =
                delegate ? delegate->sectionSpec(*this, section) : CollectionSectionSpec{};
            // The model decides the count; whatever the delegate put in itemCount is overwritten.
            spec.itemCount = items->rowCount(items->index(section, 0));
            specs.push_back(std::move(spec));
        }
    }
    m_layout.layout(std::move(specs), extent);
    // Must follow layout(), as the decorator reads the finished frames.
    m_decorations =
        m_decorator ? m_decorator->decorations(*this, m_layout) : std::vector<CollectionDecoration>{};
    return m_layout;
}

const std::vector<CollectionDecoration>& CollectionView::decorations() const
{
    collectionLayout();
    return m_decorations;
}

void CollectionView::invalidateLayout()
{
    // The order matters: updateGeometries() lays out anew and sets the scroll ranges, which can
    // move the offset that realise() then reads. Cells are kept under their keys here, so callers
    // whose rows have moved recycle them first.
    m_layoutDirty = true;
    updateGeometries();
    realise();
    viewport()->update();
}

QModelIndex CollectionView::itemIndex(CollectionIndex index) const
{
    const QAbstractItemModel* items = model();
    if (items == nullptr)
        return {};
    // Sections are the top-level rows of the model and items their child rows, both in column 0.
    // collectionIndex() goes the other way and gives nothing for a section's own index.
    return items->index(index.item, 0, items->index(index.section, 0));
}

std::optional<CollectionIndex> CollectionView::collectionIndex(const QModelIndex& index)
{
    if (!index.isValid() || !index.parent().isValid())
        return std::nullopt;
    return CollectionIndex{index.parent().row(), index.row()};
}

std::vector<CollectionCell*> CollectionView::visibleCells() const
{
    std::vector<CollectionCell*> cells;
    cells.reserve(static_cast<std::size_t>(m_cells.size()));
    for (CollectionCell* cell : m_cells)
        cells.push_back(cell);
    return cells;
}

CollectionCell* CollectionView::cellAt(const QModelIndex& index) const
{
    const std::optional<CollectionIndex> at = collectionIndex(index);
    // Gives null for an item scrolled out of view as well, since only realised cells are in
    // m_cells.
    return at ? m_cells.value(keyOf(*at), nullptr) : nullptr;
}

QWidget* CollectionView::headerAt(int section) const
{
    const auto found = m_headers.find(section);
    return found == m_headers.end() ? nullptr : found->second.data();
}

void CollectionView::refreshVisible()
{
    // visibleCells() returns a copy, so a refresh that changes m_cells does not upset this loop.
    for (CollectionCell* cell : visibleCells())
        cell->refresh();
    viewport()->update();
}

void CollectionView::selectExactly(const QModelIndex& index)
{
    if (!index.isValid() || selectionModel() == nullptr)
        return;
    // Sets the current index along with the selection, so keyboard moves start from the same item.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QModelIndex CollectionView::selectedItem() const
{
    if (selectionModel() == nullptr)
        return {};
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.front();
}

QRect CollectionView::contentRect(CollectionIndex index) const
{
    return pixelRect(collectionLayout().itemFrame(index));
}

QRect CollectionView::visualRect(const QModelIndex& index) const
{
    if (const std::optional<CollectionIndex> at = collectionIndex(index))
        return contentRect(*at).translated(-offset());
    // A section's own index stands for its header.
    if (index.isValid() && !index.parent().isValid())
        return pixelRect(collectionLayout().headerFrame(index.row())).translated(-offset());
    return {};
}

void CollectionView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const QRect rect = visualRect(index);
    if (rect.isEmpty())
        return;
    const bool vertical = direction() == Direction::vertical;
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    const int start = vertical ? rect.top() : rect.left();
    const int end = vertical ? rect.bottom() + 1 : rect.right() + 1;
    const int page = vertical ? viewport()->height() : viewport()->width();
    int value = bar->value();
    if (hint == PositionAtTop)
        value += start;
    else if (hint == PositionAtBottom)
        value += end - page;
    else if (hint == PositionAtCenter)
        value += (start + end - page) / 2;
    else if (start < 0)
        value += start;
    else if (end > page)
        value += std::min(start, end - page);
    if (hint == EnsureVisible)
        value = withContentEdge(index, value, end - start, page, bar);
    bar->setValue(value);
}

int CollectionView::withContentEdge(const QModelIndex& index, int value, int extent, int page,
                                    const QScrollBar* bar) const
{
    // An item on the first (last) line is shown with what lies before (after) it, the
    // section's header and insets, when that still shows the whole item: Home brings back
    // the top of the view, not a tile flush with its edge.
    const std::optional<CollectionIndex> at = collectionIndex(index);
    if (!at || extent > page)
        return value;
    const bool vertical = direction() == Direction::vertical;
    const auto lead = [vertical](const QRectF& frame) { return vertical ? frame.top() : frame.left(); };
    const CollectionLayout& layout = collectionLayout();
    const double own = lead(layout.itemFrame(*at));
    const int ownStart = static_cast<int>(std::floor(own));
    if (const std::optional<CollectionIndex> first = firstSelectable();
        first && own <= lead(layout.itemFrame(*first)) && ownStart + extent <= bar->minimum() + page)
        return bar->minimum();
    if (const std::optional<CollectionIndex> last = lastSelectable();
        last && own >= lead(layout.itemFrame(*last)) && ownStart >= bar->maximum())
        return bar->maximum();
    return value;
}

QModelIndex CollectionView::indexAt(const QPoint& point) const
{
    // Half a pixel is added to test the middle of the pixel, not its corner.
    if (const std::optional<CollectionIndex> at =
            collectionLayout().itemAt(QPointF(point + offset()) + QPointF(0.5, 0.5)))
        return itemIndex(*at);
    return {};
}

void CollectionView::setModel(QAbstractItemModel* items)
{
    // Done while the old model is still set, because the cells hold indexes into it.
    recycleAll();
    if (model() != nullptr)
        disconnect(model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(items);
    if (items != nullptr) {
        // The cells were already recycled in rowsAboutToBeRemoved; only now does the model report
        // the reduced counts that the layout needs.
        connect(items, &QAbstractItemModel::rowsRemoved, this, [this] { invalidateLayout(); });
        connect(items, &QAbstractItemModel::layoutChanged, this, [this] {
            // A changed layout may have moved any row, so no cell can be trusted to belong to its
            // key.
            recycleAll();
            invalidateLayout();
        });
    }
    invalidateLayout();
}

void CollectionView::reset()
{
    QAbstractItemView::reset();
    recycleAll();
    invalidateLayout();
}

bool CollectionView::commandClick(const QModelIndex&, QMouseEvent*)
{
    return false;
}

QMenu* CollectionView::emptyAreaMenu(const QPoint&)
{
    return nullptr;
}

// --- Realising cells and headers ------------------------------------------------------------

void CollectionView::realise()
{
    // Callbacks to the delegate and changes to widgets can lead back here; a nested run would
    // alter m_cells and m_headers under the loops below.
    if (m_realising || model() == nullptr)
        return;
    m_realising = true;
    const CollectionLayout& layout = collectionLayout();
    const QPoint shift = offset();
    const QRectF visible(QPointF(shift), QSizeF(viewport()->size()));
    const std::vector<CollectionIndex> items =
        visible.isEmpty() ? std::vector<CollectionIndex>{} : layout.itemsIn(visible);

    QSet<quint64> wanted;
    wanted.reserve(static_cast<qsizetype>(items.size()));
    for (const CollectionIndex& index : items)
        wanted.insert(keyOf(index));
    // Cells out of view are recycled before new ones are requested, so that cellFor can reuse them
    // at once. When one line scrolls out at the top, its cells can serve the line coming in at the
    // bottom.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        recycle(it.value());
        it = m_cells.erase(it);
    }

    CollectionViewDelegate* delegate = liveDelegate();
    const QItemSelectionModel* selection = selectionModel();
    for (const CollectionIndex& at : items) {
        const quint64 key = keyOf(at);
        CollectionCell* cell = m_cells.value(key, nullptr);
        if (cell == nullptr && delegate != nullptr) {
            const QModelIndex index = itemIndex(at);
            // An item for which the delegate gives no cell stays out of m_cells and is asked for
            // again at the next pass.
            cell = index.isValid() ? delegate->cellFor(*this, index) : nullptr;
            if (cell == nullptr)
                continue;
            cell->m_view = this;
            cell->m_index = index;
            // selectionChanged() reaches only cells that exist at the time, so a new cell takes
            // its state from the selection model here.
            cell->m_selected = selection != nullptr && selection->isSelected(index);
            m_cells.insert(key, cell);
        }
        if (cell == nullptr)
            continue;
        if (QWidget* widget = cell->widget()) {
            // Qt hides a widget when its parent changes, so show() has to come after this.
            if (widget->parentWidget() != viewport())
                widget->setParent(viewport());
            // Runs for kept cells too, as the offset may have changed since the last pass.
            widget->setGeometry(contentRect(at).translated(-shift));
            widget->show();
        }
    }

    const std::vector<int> sections = visible.isEmpty() ? std::vector<int>{} : layout.headersIn(visible);
    const std::set<int> wantedSections(sections.begin(), sections.end());
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        // An entry whose header has been destroyed is dropped even when its section is in view,
        // and the loop below then asks for a new one.
        if (wantedSections.count(it->first) != 0 && it->second != nullptr) {
            ++it;
            continue;
        }
        recycleHeader(it->second);
        it = m_headers.erase(it);
    }
    for (int section : sections) {
        QWidget* header = headerAt(section);
        if (header == nullptr && delegate != nullptr) {
            header = delegate->headerFor(*this, section);
            if (header == nullptr)
                continue;
            m_headers[section] = header;
        }
        if (header == nullptr)
            continue;
        if (header->parentWidget() != viewport())
            header->setParent(viewport());
        header->setGeometry(pixelRect(layout.headerFrame(section)).translated(-shift));
        header->show();
    }
    m_realising = false;
}

void CollectionView::recycle(CollectionCell* cell)
{
    // Called while m_index still names the old item, so the cell can use it when letting go. The
    // entry in m_cells is left alone: removing it is up to the caller.
    cell->prepareForReuse();
    cell->m_index = QModelIndex();
    cell->m_selected = false;
    if (QWidget* widget = cell->widget())
        widget->hide();
    m_cellPool[cell->kind()].push_back(cell);
}

void CollectionView::recycleHeader(QWidget* header)
{
    if (header == nullptr)
        return;
    header->hide();
    m_headerPool[header->property(kKindProperty).toString()].emplace_back(header);
}

void CollectionView::recycleAll()
{
    for (CollectionCell* cell : std::as_const(m_cells))
        recycle(cell);
    m_cells.clear();
    for (auto& [section, header] : m_headers)
        recycleHeader(header);
    m_headers.clear();
}

// --- QAbstractItemView -------------------------------------------------------------------------

int CollectionView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int CollectionView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool CollectionView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void CollectionView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (selectionModel() == nullptr)
        return;
    // One more pixel on the right and bottom gives even an empty rectangle an area, without which
    // it would meet nothing. Only the first item found is selected, in keeping with single
    // selection.
    const std::vector<CollectionIndex> items =
        collectionLayout().itemsIn(QRectF(rect.translated(offset())).adjusted(0, 0, 1, 1));
    if (items.empty()) {
        if (command.testFlag(QItemSelectionModel::Clear))
            selectionModel()->clearSelection();
        return;
    }
    selectionModel()->select(itemIndex(items.front()), command);
}

QRegion CollectionView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QModelIndex& index : selection.indexes())
        region += visualRect(index);
    return region;
}

void CollectionView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    for (const QModelIndex& index : deselected.indexes())
        if (CollectionCell* cell = cellAt(index); cell != nullptr && cell->m_selected) {
            cell->m_selected = false;
            cell->selectionChanged();
        }
    for (const QModelIndex& index : selected.indexes())
        if (CollectionCell* cell = cellAt(index); cell != nullptr && !cell->m_selected) {
            cell->m_selected = true;
            cell->selectionChanged();
        }
}

void CollectionView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    if (!topLeft.isValid())
        return;
    // Changed items get their cells anew; changed sections their headers.
    const QModelIndex section = topLeft.parent();
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (section.isValid()) {
            const quint64 key = keyOf({section.row(), row});
            // The recycled cell goes to the end of its pool and realise() below requests a
            // replacement. The layout is not marked dirty, so a change that affects sizes or
            // counts needs invalidateLayout() as well.
            if (CollectionCell* cell = m_cells.value(key, nullptr)) {
                recycle(cell);
                m_cells.remove(key);
            }
        } else if (const auto found = m_headers.find(row); found != m_headers.end()) {
            recycleHeader(found->second);
            m_headers.erase(found);
        }
    }
    realise();
    viewport()->update();
}

void CollectionView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // Inserting shifts the rows behind it, so the existing keys would point cells at the wrong
    // items.
    recycleAll();
    invalidateLayout();
}

void CollectionView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    recycleAll();
    // The model still holds the rows at this point, so the view is not laid out yet; the
    // rowsRemoved handler from setModel() does that.
    m_layoutDirty = true;
}

void CollectionView::updateGeometries()
{
    const QSizeF content = collectionLayout().contentSize();
    const QSize page = viewport()->size();
    // The content is rounded up so that its last fraction of a pixel can be reached: 1234.2 high
    // in a page of 600 gives a range of 0 to 635.
    verticalScrollBar()->setRange(0,
                                  std::max(0, static_cast<int>(std::ceil(content.height())) - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setRange(0,
                                    std::max(0, static_cast<int>(std::ceil(content.width())) - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(24);
    QAbstractItemView::updateGeometries();
}

void CollectionView::scrollContentsBy(int dx, int dy)
{
    // Shifts the painted pixels and the child widgets together; realise() then sets exact
    // positions and fills the strip that came into view.
    viewport()->scroll(dx, dy);
    realise();
}

// --- Keyboard --------------------------------------------------------------------------------

bool CollectionView::isSelectable(CollectionIndex at) const
{
    const QAbstractItemModel* items = model();
    if (items == nullptr)
        return false;
    const Qt::ItemFlags flags = items->flags(itemIndex(at));
    return flags.testFlag(Qt::ItemIsSelectable) && flags.testFlag(Qt::ItemIsEnabled);
}

std::optional<CollectionIndex> CollectionView::firstSelectable() const
{
    const CollectionLayout& layout = collectionLayout();
    for (int s = 0; s < layout.sectionCount(); ++s)
        for (int i = 0; i < layout.itemCount(s); ++i)
            if (isSelectable({s, i}))
                return CollectionIndex{s, i};
    return std::nullopt;
}

std::optional<CollectionIndex> CollectionView::lastSelectable() const
{
    const CollectionLayout& layout = collectionLayout();
    for (int s = layout.sectionCount() - 1; s >= 0; --s)
        for (int i = layout.itemCount(s) - 1; i >= 0; --i)
            if (isSelectable({s, i}))
                return CollectionIndex{s, i};
    return std::nullopt;
}

std::optional<CollectionIndex> CollectionView::nearestAcross(double x) const
{
    const CollectionLayout& layout = collectionLayout();
    const QSizeF content = layout.contentSize();
    x = std::clamp(x, 0.0, std::max(0.0, content.width()));
    // Bands of doubling width around `x`, until one holds an item or covers the content;
    // 64 doublings outgrow any content.
    for (int round = 0; round < 64; ++round) {
        const double reach = 256 * std::ldexp(1.0, round);
        const QRectF band(x - reach, 0, 2 * reach, std::max(1.0, content.height()));
        std::optional<CollectionIndex> best;
        double nearest = 0;
        for (const CollectionIndex& c : layout.itemsIn(band)) {
            if (!isSelectable(c))
                continue;
            const double d = std::abs(layout.itemFrame(c).center().x() - x);
            if (!best || d < nearest) {
                best = c;
                nearest = d;
            }
        }
        if (best)
            return best;
        if (band.left() <= 0 && band.right() >= content.width())
            break;
    }
    return std::nullopt;
}

CollectionIndex CollectionView::moveFrom(CollectionIndex at, const QRectF& frame, CursorAction action) const
{
    const CollectionLayout& layout = collectionLayout();
    // The next (or previous) selectable item in order.
    const auto step = [&](int by) -> CollectionIndex {
        CollectionIndex next = at;
        for (;;) {
            if (by < 0) {
                if (next.item > 0) {
                    next.item = std::min(next.item, layout.itemCount(next.section)) - 1;
                } else {
                    int s = next.section - 1;
                    while (s >= 0 && layout.itemCount(s) == 0)
                        --s;
                    if (s < 0)
                        return at;
                    next = {s, layout.itemCount(s) - 1};
                }
            } else {
                if (next.item + 1 < layout.itemCount(next.section)) {
                    ++next.item;
                } else {
                    int s = next.section + 1;
                    while (s < layout.sectionCount() && layout.itemCount(s) == 0)
                        ++s;
                    if (s >= layout.sectionCount())
                        return at;
                    next = {s, 0};
                }
            }
            if (isSelectable(next))
                return next;
        }
    };
    // The selectable item nearest to `from` across on the first line met going down (or
    // up) from `distance` beyond it. Bands of doubling height are searched from there
    // until one holds such a line or reaches the end of the content; none gives nothing.
    const auto lineFrom = [&](const QRectF& from, bool down,
                              double distance) -> std::optional<CollectionIndex> {
        const QSizeF content = layout.contentSize();
        const double edge = down ? from.bottom() + distance : from.top() - distance;
        for (int round = 0; round < 64; ++round) {
            const double reach = 256 * std::ldexp(1.0, round);
            const QRectF band = down ? QRectF(0, edge, content.width(), reach)
                                     : QRectF(0, edge - reach, content.width(), reach);
            std::vector<CollectionIndex> found = layout.itemsIn(band);
            std::erase_if(found, [&](const CollectionIndex& c) {
                const QRectF f = layout.itemFrame(c);
                return (down ? f.top() < from.bottom() : f.bottom() > from.top()) || !isSelectable(c);
            });
            if (!found.empty()) {
                double line = layout.itemFrame(found.front()).top();
                for (const CollectionIndex& c : found)
                    line = down ? std::min(line, layout.itemFrame(c).top())
                                : std::max(line, layout.itemFrame(c).top());
                std::optional<CollectionIndex> best;
                double nearest = 0;
                for (const CollectionIndex& c : found) {
                    const QRectF f = layout.itemFrame(c);
                    const double d = std::abs(f.center().x() - from.center().x());
                    if (f.top() == line && (!best || d < nearest)) {
                        nearest = d;
                        best = c;
                    }
                }
                return best;
            }
            if (down ? band.bottom() >= content.height() : band.top() <= 0)
                return std::nullopt;
        }
        return std::nullopt;
    };
    // A page move with no line a page away goes to the last (first) line, nearest across.
    const auto pageFrom = [&](bool down, double distance) -> CollectionIndex {
        if (const std::optional<CollectionIndex> beyond = lineFrom(frame, down, distance))
            return *beyond;
        const double end = down ? layout.contentSize().height() : 0;
        const QRectF outside(frame.left(), end, frame.width(), 0);
        return lineFrom(outside, !down, 0).value_or(at);
    };
    const bool vertical = direction() == Direction::vertical;
    const double page = vertical ? viewport()->height() : viewport()->width();
    switch (action) {
    case MoveLeft:
    case MovePrevious:
        return step(-1);
    case MoveRight:
    case MoveNext:
        return step(1);
    case MoveUp:
        return vertical ? lineFrom(frame, false, 0).value_or(at) : at;
    case MoveDown:
        return vertical ? lineFrom(frame, true, 0).value_or(at) : at;
    case MovePageUp:
        return vertical ? pageFrom(false, std::max(0.0, page - frame.height())) : step(-1);
    case MovePageDown:
        return vertical ? pageFrom(true, std::max(0.0, page - frame.height())) : step(1);
    case MoveHome:
        return firstSelectable().value_or(at);
    case MoveEnd:
        return lastSelectable().value_or(at);
    }
    return at;
}

QRectF CollectionView::keyFrame(CollectionIndex at) const
{
    const QRectF frame = collectionLayout().itemFrame(at);
    const CollectionView* nested = nestedViewAt(itemIndex(at));
    if (nested == nullptr)
        return frame;
    const std::optional<CollectionIndex> inner = collectionIndex(nested->selectedItem());
    if (!inner)
        return frame;
    // The nested item where it shows, kept within the host's frame when scrolled away.
    QRectF tile =
        nested->collectionLayout().itemFrame(*inner).translated(frame.topLeft() - QPointF(nested->offset()));
    tile.moveLeft(
        std::clamp(tile.left(), frame.left(), std::max(frame.left(), frame.right() - tile.width())));
    tile.moveTop(std::clamp(tile.top(), frame.top(), std::max(frame.top(), frame.bottom() - tile.height())));
    return tile;
}

CollectionView* CollectionView::nestedViewAt(const QModelIndex& index) const
{
    const CollectionCell* cell = cellAt(index);
    return cell != nullptr ? qobject_cast<CollectionView*>(cell->widget()) : nullptr;
}

CollectionView* CollectionView::enclosingView() const
{
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
        if (auto* view = qobject_cast<CollectionView*>(widget))
            return view;
    return nullptr;
}

QModelIndex CollectionView::hostOf(const CollectionView* nested) const
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (it.value()->widget() == nested)
            return it.value()->index();
    return {};
}

QModelIndex CollectionView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const std::optional<CollectionIndex> current = collectionIndex(currentIndex());
    if (!current) {
        const std::optional<CollectionIndex> first = firstSelectable();
        return first ? itemIndex(*first) : QModelIndex();
    }
    return itemIndex(moveFrom(*current, keyFrame(*current), cursorAction));
}

void CollectionView::moveByKey(CursorAction action)
{
    if (model() == nullptr || selectionModel() == nullptr)
        return;
    const bool acrossLines =
        action == MoveUp || action == MoveDown || action == MovePageUp || action == MovePageDown;
    if (direction() == Direction::horizontal && acrossLines && handOut(action))
        return;
    const QModelIndex currentItem = currentIndex();
    const std::optional<CollectionIndex> current = collectionIndex(currentItem);
    if (!current) {
        if (const std::optional<CollectionIndex> first = firstSelectable())
            land(itemIndex(*first), QRectF(), MoveHome, nullptr);
        return;
    }
    const QRectF from = keyFrame(*current);
    CollectionView* leaving = nestedViewAt(currentItem);
    const CollectionIndex target = moveFrom(*current, from, action);
    if (target == *current && leaving != nullptr) {
        // The nested selection stays where it is, shown.
        scrollTo(currentItem);
        leaving->scrollTo(leaving->selectedItem());
        return;
    }
    land(itemIndex(target), from, action, leaving);
}

void CollectionView::land(const QModelIndex& target, const QRectF& from, CursorAction action,
                          CollectionView* leaving)
{
    if (!target.isValid())
        return;
    QPointer<CollectionView> self(this);
    QPointer<CollectionView> left(leaving);
    scrollTo(target);
    if (CollectionView* nested = nestedViewAt(target)) {
        const QRectF host = collectionLayout().itemFrame(*collectionIndex(target));
        const QPersistentModelIndex kept(target);
        if (nested->enter(action, from.center().x() - host.left())) {
            if (self == nullptr)
                return;
            if (left != nullptr && left != nested)
                left->clearSelection();
            clearSelection();
            if (kept.isValid())
                selectionModel()->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
            return;
        }
    }
    const QModelIndex before = selectedItem();
    selectExactly(target);
    if (left != nullptr) {
        left->clearSelection();
        setFocus(Qt::OtherFocusReason);
    }
    if (target != before)
        if (CollectionViewDelegate* delegate = liveDelegate())
            delegate->didSelect(*this, target);
}

bool CollectionView::enter(CursorAction action, double viewportX)
{
    std::optional<CollectionIndex> at;
    switch (action) {
    case MoveHome:
    case MoveRight:
    case MoveNext:
        at = firstSelectable();
        break;
    case MoveEnd:
    case MoveLeft:
    case MovePrevious:
        at = lastSelectable();
        break;
    default:
        at = nearestAcross(viewportX + horizontalOffset());
        break;
    }
    if (!at)
        return false;
    const QModelIndex index = itemIndex(*at);
    const QModelIndex before = selectedItem();
    selectExactly(index);
    scrollTo(index);
    setFocus(Qt::OtherFocusReason);
    if (index != before)
        if (CollectionViewDelegate* delegate = liveDelegate())
            delegate->didSelect(*this, index);
    return true;
}

bool CollectionView::handOut(CursorAction action)
{
    CollectionView* outer = enclosingView();
    if (outer == nullptr)
        return false;
    const QModelIndex host = outer->hostOf(this);
    const std::optional<CollectionIndex> hostAt = collectionIndex(host);
    if (!hostAt)
        return false;
    const QRectF from = outer->keyFrame(*hostAt);
    const CollectionIndex target = outer->moveFrom(*hostAt, from, action);
    if (target == *hostAt) {
        // No line beyond: the selection stays, shown.
        outer->scrollTo(host);
        scrollTo(selectedItem());
        return true;
    }
    outer->land(outer->itemIndex(target), from, action, this);
    return true;
}

// --- Events ------------------------------------------------------------------------------------

void CollectionView::paintEvent(QPaintEvent* event)
{
    if (model() == nullptr)
        return;
    if (m_layoutDirty)
        realise();
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const QPoint shift = offset();
    if (m_decorator != nullptr) {
        // A background as tall as a folder of 100,000 items would cost its whole height
        // at every paint: it is cut to a margin around the exposed area, where its cut
        // edges (and any corners drawn there) stay out of sight.
        const QRectF around = QRectF(exposed).adjusted(-kDecorationMargin, -kDecorationMargin,
                                                       kDecorationMargin, kDecorationMargin);
        for (const CollectionDecoration& decoration : decorations()) {
            // Scrolled by 5000, a decoration 90000 high spans -5000 to 85000. With 0 to 600
            // exposed it is painted from -64 to 664 only, while an end lying within the margin
            // keeps its true place.
            const QRectF frame = decoration.frame.translated(-QPointF(shift));
            if (frame.intersects(exposed))
                m_decorator->paint(painter, decoration, frame.intersected(around));
        }
    }
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const CollectionCell* cell = it.value();
        // Cells with a widget are painted by that widget as a child of the viewport.
        if (cell->widget() != nullptr)
            continue;
        const CollectionIndex at{static_cast<int>(it.key() >> 32), static_cast<int>(it.key() & 0xffffffffu)};
        const QRect frame = contentRect(at).translated(-shift);
        if (!frame.intersects(exposed))
            continue;
        // Whatever pen, clip or transform the cell sets is undone before the next one is painted.
        painter.save();
        cell->paint(painter, frame);
        painter.restore();
    }
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    // No dirty mark is needed: collectionLayout() notices a changed extent itself, and keeps the
    // layout when only the other dimension changed.
    updateGeometries();
    realise();
    viewport()->update();
}

void CollectionView::proposeDeselect(const QModelIndexList& proposed, const QMouseEvent* event)
{
    if (proposed.isEmpty() || selectionModel() == nullptr)
        return;
    CollectionViewDelegate* delegate = liveDelegate();
    // The delegate's answer replaces the proposal, and just the returned indexes are deselected.
    const QModelIndexList going = delegate ? delegate->shouldDeselect(*this, proposed, event) : proposed;
    for (const QModelIndex& index : going)
        selectionModel()->select(index, QItemSelectionModel::Deselect);
}

void CollectionView::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, so this handler alone decides what a press selects. A press on
    // empty space proposes to deselect everything.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    QPointer<CollectionView> self(this);
    if (index.isValid() && event->modifiers().testFlag(Qt::ControlModifier)) {
        // An override that returns true has dealt with the click. Otherwise Ctrl on a selected
        // item proposes to deselect it, and on an unselected one it goes on like a plain click.
        if (commandClick(index, event))
            return;
        if (selectionModel()->isSelected(index)) {
            proposeDeselect({index}, event);
            return;
        }
    }
    if (!index.isValid()) {
        proposeDeselect(selectionModel()->selectedIndexes(), event);
        return;
    }
    // A press on the item already selected changes nothing and sends no didSelect.
    if (selectedItem() == index)
        return;
    selectExactly(index);
    if (CollectionViewDelegate* delegate = liveDelegate(); delegate != nullptr && self != nullptr)
        delegate->didSelect(*this, index);
}

void CollectionView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void CollectionView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CollectionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Opening a folder may replace this view; it is deleted later, never here.
    QPointer<CollectionView> self(this);
    // Activating the cell may change the model; a persistent index follows its row or turns
    // invalid, and the signal is then left out.
    const QPersistentModelIndex kept(index);
    if (CollectionCell* cell = cellAt(index))
        cell->activated(modifiers);
    if (self != nullptr && kept.isValid())
        Q_EMIT itemActivated(kept, modifiers);
}

void CollectionView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    QMenu* menu = nullptr;
    if (index.isValid()) {
        if (CollectionCell* cell = cellAt(index))
            menu = cell->contextMenu(this);
    } else {
        menu = emptyAreaMenu(event->pos());
    }
    if (menu == nullptr) {
        // An ignored event goes on to the parent widget, which may offer a menu of its own.
        event->ignore();
        return;
    }
    event->accept();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CollectionView::keyPressEvent(QKeyEvent* event)
{
    static const std::map<int, CursorAction> s_moves = {
        {Qt::Key_Up, MoveUp},         {Qt::Key_Down, MoveDown},         {Qt::Key_Left, MoveLeft},
        {Qt::Key_Right, MoveRight},   {Qt::Key_Home, MoveHome},         {Qt::Key_End, MoveEnd},
        {Qt::Key_PageUp, MovePageUp}, {Qt::Key_PageDown, MovePageDown},
    };
    if (const auto move = s_moves.find(event->key()); move != s_moves.end()) {
        event->accept();
        moveByKey(move->second);
        return;
    }
    const QModelIndex before = selectedItem();
    QPointer<CollectionView> self(this);
    QAbstractItemView::keyPressEvent(event);
    if (self == nullptr)
        return;
    const QModelIndex after = selectedItem();
    if (after.isValid() && after != before) {
        scrollTo(after);
        if (CollectionViewDelegate* delegate = liveDelegate())
            delegate->didSelect(*this, after);
    }
}

void CollectionView::wheelEvent(QWheelEvent* event)
{
    if (direction() == Direction::horizontal) {
        // Pixel deltas are preferred where the device supplies them; the angle is the fallback.
        const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() : event->pixelDelta();
        // A turn more vertical than sideways belongs to the view around this one.
        if (std::abs(delta.x()) < std::abs(delta.y())) {
            if (QWidget* below = parentWidget()) {
                // The position is mapped to the parent's coordinates, since the copy is delivered
                // there directly. The original is accepted afterwards so that it does not travel
                // up a second time.
                QWheelEvent passed(viewport()->mapTo(below, event->position()), event->globalPosition(),
                                   event->pixelDelta(), event->angleDelta(), event->buttons(),
                                   event->modifiers(), event->phase(), event->inverted(), event->source());
                QCoreApplication::sendEvent(below, &passed);
            }
            event->accept();
            return;
        }
        if (delta.x() != 0) {
            QScrollBar* bar = horizontalScrollBar();
            // An angle of 120, one notch of a common wheel, gives 120 * 24 / 40 = 72 pixels, three
            // single steps. Pixel deltas are applied as they are.
            bar->setValue(bar->value() -
                          (event->pixelDelta().isNull() ? delta.x() * bar->singleStep() / 40 : delta.x()));
            event->accept();
            return;
        }
    }
    QAbstractItemView::wheelEvent(event);
}
