/*
 * Builds the list view of a pane and wires it to its source. A registrar hands the list mode a
 * builder, which creates the outline and a ListSource, sets delegate, model, columns and
 * double-click handling, and leaves the source with the retainer. Later the delegate paints Size
 * cells straight from the nodes and leaves the other cells to Qt, while the outline picks a
 * context menu from the row under the click.
 */
#include "tolvane/views/list-view.h"

#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/shell/tolvane-window.h"
#include "tolvane/shell/view-builders.h"
#include "tolvane/views/list-size-cell.h"
#include "tolvane/views/list-source-retainer.h"
#include "tolvane/views/list-source.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Fixed for all rows, which the uniform row heights set in build() rely on.
constexpr int kRowHeight = 22;

struct ColumnSpec {
    int width;
    int minimum;
};
// Indexed by ListSource::Column, so the entries must keep the order of that enum.
constexpr ColumnSpec kColumns[ListSource::columnTotal] = {{300, 60}, {180, 60}, {190, 140}, {100, 60}};

// Panes in list mode show this view; double-clicked folders open in the pane, which
// applies its cables, as long as the pane exists.
const ViewBuilderRegistrar s_registrar(ViewMode::list, [](const DirNodePtr& rootNode, TolvaneWindow& window) {
    // The pane is held weakly, so the callback stored in the source does not keep a closed window
    // alive; once the window is gone, a double-click does nothing.
    return ListViewBuilder::build(rootNode, [pane = window.weak_from_this()](const std::string& path) {
        if (const TolvaneWindowPtr owner = pane.lock())
            owner->openFolder(path);
    });
});

// Draws the rows: plain texts truncated at their tail, coloured section titles, and the
// Size cells with their bars.
class ListCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast fails for any other model, such as a proxy put in between, and the cell then
        // gets Qt's plain drawing.
        const auto* source = qobject_cast<const ListSource*>(index.model());
        if (source == nullptr || index.column() != ListSource::sizeColumn || source->isGroupRow(index) ||
            source->isPlaceholderRow(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // Cleared after initStyleOption, which fills in the display text; otherwise the style
        // would draw that text under the cell's own.
        background.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        ListSizeCell cell;
        cell.fill(*source->nodeAt(index));
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        cell.paint(selected && widget && widget->hasFocus());
        QPalette palette = option.palette;
        // ListSizeCell draws with the palette it is given, so the selected row's text colour is
        // put in as the normal one.
        if (selected)
            palette.setColor(QPalette::Text, option.palette.color(QPalette::HighlightedText));
        cell.draw(*painter, option.rect, palette);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }
};

} // namespace

TolvaneOutlineView::TolvaneOutlineView(QWidget* parent) : QTreeView(parent) {}

ListSource* TolvaneOutlineView::source() const
{
    // Null while no model is set or when the model is of another type.
    return qobject_cast<ListSource*>(model());
}

MenuModel TolvaneOutlineView::menuAt(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    ListSource* rows = source();
    if (!index.isValid() || rows == nullptr || rows->isPlaceholderRow(index))
        return backgroundMenu();
    // The selection changes before the menu is built, so menu and highlighted row agree even when
    // another row was selected.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return nodeMenu(*rows->nodeAt(index));
}

void TolvaneOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    // popup() returns at once, so the menu has to outlive this function; closing it deletes it.
    QMenu* menu = menuWidget(menuAt(event->pos()), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

namespace ListViewBuilder {

TolvaneOutlineView* build(const DirNodePtr& rootNode, std::function<void(const std::string&)> openFolder)
{
    auto* outline = new TolvaneOutlineView;
    // Made without a parent, because shared ownership and a QObject parent would both delete it.
    auto source = std::make_shared<ListSource>(rootNode);
    source->setOpenFolder(std::move(openFolder));
    source->setOutline(outline);
    outline->setItemDelegate(new ListCellDelegate(outline));
    // Comes before the header setup: the header has no sections to resize until the model supplies
    // the columns.
    outline->setModel(source.get());

    QHeaderView* header = outline->header();
    // The header knows one minimum for all sections, here 60. The larger minimum of Size is kept
    // by the sectionResized handler below.
    header->setMinimumSectionSize(kColumns[0].minimum);
    header->setSectionsClickable(false);
    header->setStretchLastSection(true);
    for (int column = 0; column < ListSource::columnTotal; ++column)
        header->resizeSection(column, kColumns[column].width);
    // Dragging Size to 100 sets it back to 140. That resize emits the signal again, now with 140,
    // which passes the test, so the recursion ends there.
    QObject::connect(header, &QHeaderView::sectionResized, outline, [header](int column, int, int width) {
        if (width < kColumns[column].minimum)
            header->resizeSection(column, kColumns[column].minimum);
    });

    outline->setUniformRowHeights(true);
    outline->setAlternatingRowColors(true);
    // A double-click opens the folder in the pane, so it must not also unfold the row.
    outline->setExpandsOnDoubleClick(false);
    outline->setSelectionBehavior(QAbstractItemView::SelectRows);
    outline->setTextElideMode(Qt::ElideRight);
    outline->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QObject::connect(outline, &QAbstractItemView::doubleClicked, source.get(),
                     [rows = source.get()](const QModelIndex& index) { rows->openClickedRow(index); });

    // setModel takes no ownership, so without this the source would be destroyed when build()
    // returns.
    ListSourceRetainer::retain(outline, source);

    // The favorites sections are group rows across all columns, open from the start.
    const int first = source->rowCount() - static_cast<int>(source->headers().size());
    // The headers are the last root rows: with 10 rows of the folder's own and 2 headers, rowCount
    // is 12 and the loop covers rows 10 and 11.
    for (int row = first; row < source->rowCount(); ++row) {
        outline->setFirstColumnSpanned(row, QModelIndex(), true);
        outline->expand(source->index(row, 0));
    }
    return outline;
}

} // namespace ListViewBuilder
