#include "tolvane/views/column-view.h"

#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/shell/view-builders.h"
#include "tolvane/views/column-source.h"
#include "tolvane/views/list-source-retainer.h"

#include <QMenu>

namespace {

constexpr int kColumnWidth = 240;

// Panes in column mode show this view; browsing in it never moves the pane.
const ViewBuilderRegistrar s_registrar(ViewMode::column, [](const DirNodePtr& rootNode, TolvaneWindow&) {
    return ColumnViewBuilder::build(rootNode);
});

} // namespace

TolvaneBrowser::TolvaneBrowser(QWidget* parent) : QColumnView(parent)
{
    setResizeGripsVisible(true);
    setTextElideMode(Qt::ElideRight);
}

ColumnSource* TolvaneBrowser::source() const
{
    return qobject_cast<ColumnSource*>(model());
}

MenuModel TolvaneBrowser::menuAt(QAbstractItemView* column, const QPoint& pos)
{
    const QModelIndex index = column->indexAt(pos);
    ColumnSource* rows = source();
    if (!index.isValid() || rows == nullptr)
        return backgroundMenu();
    const DirNodePtr node = rows->nodeAt(index);
    if (node->isSectionHeader)
        return sectionMenu(node->name);
    setCurrentIndex(index);
    MenuModel menu;
    contextFill(menu, node->path, false);
    return menu;
}

QAbstractItemView* TolvaneBrowser::createColumn(const QModelIndex& rootIndex)
{
    QAbstractItemView* column = QColumnView::createColumn(rootIndex);
    column->setMinimumWidth(kMinimumColumnWidth);
    column->setTextElideMode(Qt::ElideRight);
    column->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(column, &QWidget::customContextMenuRequested, this, [this, column](const QPoint& pos) {
        QMenu* menu = menuWidget(menuAt(column, pos), this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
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
    browser->setColumnWidths(QList<int>(8, kColumnWidth));
    ListSourceRetainer::retain(browser, source);
    return browser;
}

} // namespace ColumnViewBuilder
