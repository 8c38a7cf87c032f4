#include "tolvane/views/column-view.h"

#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/shell/view-builders.h"
#include "tolvane/views/column-source.h"
#include "tolvane/views/list-source-retainer.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kColumnWidth = 200;
constexpr int kRowHeight = 20;

// Rows of one height, so long columns scroll without measuring each row; folders end
// with an arrow.
class ColumnCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!index.model()->hasChildren(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // In a row 20 high the arrow is 10 wide: the text's right edge moves in by 14 and the
        // arrow starts 12 from the edge, so the two do not overlap.
        const int arrow = option.rect.height() / 2;
        QStyleOptionViewItem text = option;
        text.rect.setRight(option.rect.right() - arrow - 4);
        // The selection band covers the arrow too.
        QStyleOptionViewItem band = option;
        // Fills in the item's own background and state, which the plain option lacks; the text is
        // cleared because it is drawn afterwards in the narrower rectangle.
        initStyleOption(&band, index);
        band.text.clear();
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &band, painter, option.widget);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOption mark = option;
        mark.rect = QRect(option.rect.right() - arrow - 2,
                          option.rect.top() + (option.rect.height() - arrow) / 2, arrow, arrow);
        // The arrow would otherwise keep its normal colour and could vanish against the selection
        // band.
        if (option.state.testFlag(QStyle::State_Selected))
            mark.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::HighlightedText));
        style->drawPrimitive(QStyle::PE_IndicatorArrowRight, &mark, painter, option.widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Has to stay the same for every row, because `setUniformItemSizes` lets the list apply
        // one row's size to the others.
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }
};

// Panes in column mode show this view; browsing in it never moves the pane.
const ViewBuilderRegistrar s_registrar(ViewMode::column, [](const DirNodePtr& rootNode, TolvaneWindow&) {
    return ColumnViewBuilder::build(rootNode);
});

} // namespace

TolvaneBrowser::TolvaneBrowser(QWidget* parent) : QColumnView(parent)
{
    setResizeGripsVisible(true);
    setTextElideMode(Qt::ElideRight);
    // A file or a section title is a leaf and opens no column. The browser still appends
    // its preview column after a current row without children; that column is given no
    // width, so it neither shows nor takes room, nor draws the view further to the right.
    setPreviewWidget(new QWidget);
    for (QWidget* up = previewWidget(); up != nullptr && up != this; up = up->parentWidget()) {
        if (auto* column = qobject_cast<QAbstractItemView*>(up)) {
            column->setFixedWidth(0);
            column->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            break;
        }
    }
}

ColumnSource* TolvaneBrowser::source() const
{
    // Null while no model is set or when the model is of another type; `menuAt` then falls back to
    // the background menu.
    return qobject_cast<ColumnSource*>(model());
}

MenuModel TolvaneBrowser::menuAt(QAbstractItemView* column, const QPoint& pos)
{
    const QModelIndex index = column->indexAt(pos);
    ColumnSource* rows = source();
    if (!index.isValid() || rows == nullptr || rows->isPlaceholderRow(index))
        return backgroundMenu();
    const DirNodePtr node = rows->nodeAt(index);
    // A section title cannot be selected, so its menu opens with the current item left as it was.
    if (!node->isSectionHeader)
        setCurrentIndex(index);
    return nodeMenu(*node);
}

bool TolvaneBrowser::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The context menu event still follows; the press alone would select or clear.
        if (mouse->button() == Qt::RightButton)
            return true;
        // A section title or a "Loading…" row never becomes the current row: that would
        // close the columns opened to its right.
        auto* column = qobject_cast<QAbstractItemView*>(watched->parent());
        ColumnSource* rows = source();
        if (column != nullptr && rows != nullptr) {
            const QModelIndex index = column->indexAt(mouse->position().toPoint());
            if (index.isValid() && !rows->flags(index).testFlag(Qt::ItemIsSelectable))
                return true;
        }
    }
    return QColumnView::eventFilter(watched, event);
}

QAbstractItemView* TolvaneBrowser::createColumn(const QModelIndex& rootIndex)
{
    QAbstractItemView* column = QColumnView::createColumn(rootIndex);
    column->setMinimumWidth(kMinimumColumnWidth);
    column->setTextElideMode(Qt::ElideRight);
    // Set after the base call, which applies the browser's own options to the new column. The
    // column is the delegate's parent and deletes it.
    column->setItemDelegate(new ColumnCellDelegate(column));
    if (auto* list = qobject_cast<QListView*>(column))
        list->setUniformItemSizes(true);
    // Mouse events of an item view arrive at its viewport, so a filter on the column itself would
    // miss them.
    column->viewport()->installEventFilter(this);
    column->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(column, &QWidget::customContextMenuRequested, this, [this, column](const QPoint& pos) {
        QMenu* menu = menuWidget(menuAt(column, pos), this);
        // `popup` returns at once, so the menu cannot be deleted here and has to delete itself
        // when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // For a scroll area the requested position is in viewport coordinates, which is also what
        // `indexAt` expects in `menuAt`.
        menu->popup(column->viewport()->mapToGlobal(pos));
    });
    return column;
}

namespace ColumnViewBuilder {

TolvaneBrowser* build(const DirNodePtr& rootNode)
{
    auto* browser = new TolvaneBrowser;
    auto source = std::make_shared<ColumnSource>(rootNode);
    source->setBrowser(browser);
    browser->setModel(source.get());
    // Qt keeps widths for columns not yet created, so the first eight open at 200 each.
    browser->setColumnWidths(QList<int>(8, kColumnWidth));
    // `setModel` takes no ownership, and the local pointer ends with this function; without the
    // retainer the browser would lose its model on return.
    ListSourceRetainer::retain(browser, source);
    return browser;
}

} // namespace ColumnViewBuilder
