#pragma once

#include "tolvane/platform/ui/collection-cell.h"
#include "tolvane/platform/ui/collection-layout.h"

#include <QAbstractItemView>
#include <QHash>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CollectionView;
class QMouseEvent;

/// A rectangle painted behind the headers and items of a `CollectionView` (a card's
/// background), in content coordinates.
struct CollectionDecoration {
    QRectF frame;
    /// Which run of sections it stands for, in the decorator's order.
    int index = 0;
};

/// Gives a collection view its decorations after each layout and paints them. The view
/// owns its decorator.
class CollectionDecorator {
public:
    virtual ~CollectionDecorator() = default;
    /// The decorations of `layout`, just made, painted in this order below everything else.
    virtual std::vector<CollectionDecoration> decorations(const CollectionView& view,
                                                          const CollectionLayout& layout) const = 0;
    /// Paints one decoration; `frame` is its frame in viewport coordinates, cut to 64
    /// pixels beyond the area being painted (so what is drawn at a cut edge, such as a
    /// rounded corner up to 64 pixels, stays out of sight).
    virtual void paint(QPainter& painter, const CollectionDecoration& decoration,
                       const QRectF& frame) const = 0;
};

/// What a collection view asks of the one that fills it, beside its model: the layout of
/// each section, the cells and headers, and the answers about selection. It is held
/// weakly when it is a QObject (the usual case: the model itself).
class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    /// The sizes, header height, insets and spacings of `section`; the item count is
    /// taken from the model. `view.layoutExtent()` is the width to lay out in.
    virtual CollectionSectionSpec sectionSpec(const CollectionView& view, int section) const = 0;
    /// The cell of `index` (an item), taken with `view.dequeueCell(kind)` and configured.
    virtual CollectionCell* cellFor(CollectionView& view, const QModelIndex& index) = 0;
    /// The header of `section`, taken with `view.dequeueHeader(kind)` and configured, or
    /// nullptr for none. Called only for sections with a header height.
    virtual QWidget* headerFor(CollectionView& view, int section);
    /// The user selected `index` by mouse or keyboard (not the selection set in code).
    virtual void didSelect(CollectionView& view, const QModelIndex& index);
    /// Of the items the user's `event` would deselect, those to deselect; the default
    /// deselects them all. `event` is null for the keyboard.
    virtual QModelIndexList shouldDeselect(CollectionView& view, const QModelIndexList& proposed,
                                           const QMouseEvent* event);
};

/// The collection view: items in sections over a two-level model (rows of the model's
/// root are the sections, their child rows the items), laid out by `CollectionLayout`,
/// vertically (a grid that scrolls up and down) or horizontally (one sideways strip).
///
/// - Items are `CollectionCell`s of registered kinds, realised only while on screen and
///   reused; painted cells cost no widget. A cell with a widget (a nested horizontal
///   view, for one) is placed over its item's frame.
/// - Headers are widgets of registered kinds, made only for sections on screen and reused.
/// - A `CollectionDecorator` paints backgrounds behind runs of sections.
/// - Single selection that may be empty. A click on an item selects it, a click beside
///   the items proposes to deselect (`shouldDeselect`); a Ctrl-click goes to
///   `commandClick` (by default it toggles the item through `shouldDeselect`).
/// - A right-click on an item shows its cell's `contextMenu`, elsewhere `emptyAreaMenu`.
/// - A double-click on an item calls its cell's `activated` with the click's modifiers
///   and sends `itemActivated`.
/// - Arrow keys, Home, End and the page keys move the selection and scroll it into view
///   by the least distance; a click never scrolls. A move onto an item whose cell holds a
///   nested view selects the nested item nearest across (the first or last one for Home,
///   End and the sideways keys) and gives the nested view the keys; there Up, Down and the
///   page keys go on in the view around it. Items whose model flags are not selectable
///   are passed over.
/// - A horizontal view lets a wheel turn that is more vertical than horizontal go on to
///   the widget below it (the enclosing vertical view).
///
/// Main thread.
class CollectionView : public QAbstractItemView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionView)

public:
    using Direction = CollectionLayout::Direction;

    explicit CollectionView(Direction direction = Direction::vertical, QWidget* parent = nullptr);
    ~CollectionView() override;

    Direction direction() const { return m_layout.direction(); }

    /// The delegate; kept weakly when it is a QObject.
    void setCollectionDelegate(CollectionViewDelegate* delegate);
    CollectionViewDelegate* collectionDelegate() const;
    /// The decorator, owned by the view; nullptr for none.
    void setDecorator(std::unique_ptr<CollectionDecorator> decorator);
    CollectionDecorator* decorator() const { return m_decorator.get(); }

    /// Makes cells of `kind` with `make`; the view owns what it gives.
    void registerCell(const QString& kind, std::function<CollectionCell*()> make);
    /// Makes headers of `kind` with `make`; the view owns what it gives.
    void registerHeader(const QString& kind, std::function<QWidget*()> make);
    /// A cell of `kind` waiting for reuse, else a new one; nullptr for an unknown kind.
    CollectionCell* dequeueCell(const QString& kind);
    /// A header of `kind` waiting for reuse, else a new one; nullptr for an unknown kind.
    QWidget* dequeueHeader(const QString& kind);

    /// The width (vertical) or height (horizontal) the sections are laid out in: the
    /// viewport's.
    double layoutExtent() const;
    /// The layout, made now if anything changed.
    const CollectionLayout& collectionLayout() const;
    /// The decorations of the current layout.
    const std::vector<CollectionDecoration>& decorations() const;
    /// Asks the delegate for the sections' layout again (the sizes changed).
    void invalidateLayout();

    /// The model index of an item, or an invalid index.
    QModelIndex itemIndex(CollectionIndex index) const;
    /// The section and item of a model index of an item.
    static std::optional<CollectionIndex> collectionIndex(const QModelIndex& index);

    /// The cells realised now, in no particular order.
    std::vector<CollectionCell*> visibleCells() const;
    /// The realised cell of `index`, or nullptr.
    CollectionCell* cellAt(const QModelIndex& index) const;
    /// The header widget shown for `section` now, or nullptr.
    QWidget* headerAt(int section) const;
    /// Every visible cell refreshes its info (`CollectionCell::refresh`); then a repaint.
    void refreshVisible();

    /// Selects exactly `index` (nothing for an invalid one), without telling the delegate.
    void selectExactly(const QModelIndex& index);
    /// The selected item, or an invalid index.
    QModelIndex selectedItem() const;

    // QAbstractItemView
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void setModel(QAbstractItemModel* model) override;
    void reset() override;

Q_SIGNALS:
    /// A double-click on an item, with the click's modifiers.
    void itemActivated(const QModelIndex& index, Qt::KeyboardModifiers modifiers);

protected:
    /// A Ctrl-click on an item; true when handled. The default is false: the item is then
    /// deselected when selected (through `shouldDeselect`) and selected otherwise.
    virtual bool commandClick(const QModelIndex& index, QMouseEvent* event);
    /// The menu of a right-click beside the items, parented to this view; nullptr for none.
    virtual QMenu* emptyAreaMenu(const QPoint& pos);

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    /// The item a key move from `at` reaches, `at` itself when there is none; `frame` is
    /// where the move starts (the item's frame, or its nested selection's).
    CollectionIndex moveFrom(CollectionIndex at, const QRectF& frame, CursorAction action) const;
    /// The frame of `at` a key move starts from, in content coordinates: the frame of the
    /// selected item of its nested view when it holds one, else its own.
    QRectF keyFrame(CollectionIndex at) const;
    bool isSelectable(CollectionIndex at) const;
    std::optional<CollectionIndex> firstSelectable() const;
    std::optional<CollectionIndex> lastSelectable() const;
    /// `value`, or the scroll bar's end when `index` is on the content's first or last line
    /// and the whole item still shows there.
    int withContentEdge(const QModelIndex& index, int value, int extent, int page,
                        const QScrollBar* bar) const;
    /// The selectable item nearest to `x` (content coordinates) across the lines.
    std::optional<CollectionIndex> nearestAcross(double x) const;
    /// The nested collection view shown by the realised cell of `index`, or nullptr.
    CollectionView* nestedViewAt(const QModelIndex& index) const;
    /// The collection view this one is nested in, or nullptr.
    CollectionView* enclosingView() const;
    /// The item whose cell shows `nested`, or an invalid index.
    QModelIndex hostOf(const CollectionView* nested) const;
    /// Moves the selection for a key and shows it.
    void moveByKey(CursorAction action);
    /// Selects `target` (coming from `from`, leaving the selection of `leaving`) and
    /// scrolls it into view; an item holding a nested view passes the selection in.
    void land(const QModelIndex& target, const QRectF& from, CursorAction action, CollectionView* leaving);
    /// Selects the item a move `action` from `viewportX` across reaches on entering this
    /// view, shows it and takes the keys; false when it holds nothing to select.
    bool enter(CursorAction action, double viewportX);
    /// Passes a move across the lines on to the enclosing view; false when there is none.
    bool handOut(CursorAction action);

    /// An item's frame in content coordinates, on whole pixels.
    QRect contentRect(CollectionIndex index) const;
    QPoint offset() const { return {horizontalOffset(), verticalOffset()}; }
    /// Realises the cells and headers on screen, puts the others aside, places widgets.
    void realise();
    /// Puts every realised cell and header aside (the model changed).
    void recycleAll();
    void recycle(CollectionCell* cell);
    void recycleHeader(QWidget* header);
    /// Deselects what the delegate lets go of among `proposed`.
    void proposeDeselect(const QModelIndexList& proposed, const QMouseEvent* event);
    CollectionViewDelegate* liveDelegate() const;

    mutable CollectionLayout m_layout;
    mutable bool m_layoutDirty = true;
    mutable std::vector<CollectionDecoration> m_decorations;
    mutable double m_laidOutExtent = -1;

    CollectionViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    std::unique_ptr<CollectionDecorator> m_decorator;

    std::map<QString, std::function<CollectionCell*()>> m_cellMakers;
    std::map<QString, std::function<QWidget*()>> m_headerMakers;
    std::map<QString, std::vector<CollectionCell*>> m_cellPool;
    std::map<QString, std::vector<QPointer<QWidget>>> m_headerPool;
    QHash<quint64, CollectionCell*> m_cells;
    std::map<int, QPointer<QWidget>> m_headers;
    bool m_realising = false;
};
