#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class CollectionView;
class QMenu;
class QPainter;
class QWidget;

/// One realised item of a `CollectionView`: the view makes cells of a kind only for the
/// items on screen and hands them back for reuse when their items scroll away, so a
/// collection of any size has only about a screenful of cells. A cell is painted by the
/// view (`paint`), or shows a widget of its own that the view places over the item's
/// frame (`widget`, e.g. a nested horizontal `CollectionView`). The view owns its cells.
///
/// Subclasses override what they need; the view calls the virtuals below. A cell's index
/// is valid only while it is realised; `configure`-style setters of the subclass must set
/// everything that depends on the item, since a cell is reused for other items. Main thread.
class CollectionCell : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionCell)

public:
    CollectionCell();
    ~CollectionCell() override;

    /// The kind it was made under (`CollectionView::registerCell`).
    const QString& kind() const { return m_kind; }
    /// The view it belongs to, while that exists.
    CollectionView* collectionView() const;
    /// The item it shows; invalid while it waits for reuse.
    const QModelIndex& index() const { return m_index; }
    /// Whether its item is selected in its view.
    bool isSelected() const { return m_selected; }

    /// Its item's frame in the view's viewport; empty while it waits for reuse.
    QRect frame() const;
    /// Repaints its frame (painted cells).
    void update();

    /// Draws the item into `rect` (viewport coordinates, clipped to the exposed area).
    /// Not called for cells with a widget.
    virtual void paint(QPainter& painter, const QRect& rect) const;
    /// The widget that shows the item, or nullptr for a painted cell. The view makes it a
    /// child of its viewport and keeps it over the item's frame while the cell is realised.
    virtual QWidget* widget() const { return nullptr; }
    /// After a change of `isSelected`. The default repaints the cell.
    virtual void selectionChanged();
    /// The view asks its visible cells to show their item's info again (new sizes),
    /// without reading anything. Cells holding a nested view pass it on.
    virtual void refresh() {}
    /// The menu of a right-click on the item, parented to `parent` and shown by the view;
    /// nullptr for none.
    virtual QMenu* contextMenu(QWidget* parent);
    /// A double-click on the item, with the modifiers of that click.
    virtual void activated(Qt::KeyboardModifiers modifiers);
    /// Before the cell is put aside for reuse.
    virtual void prepareForReuse() {}

private:
    friend class CollectionView;
    QString m_kind;
    QPointer<CollectionView> m_view;
    QModelIndex m_index;
    bool m_selected = false;
};
