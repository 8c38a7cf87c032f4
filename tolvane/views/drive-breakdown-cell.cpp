/*
 * Registers the item kind for breakdown tiles and passes painting, menu and activation on to the
 * tile it holds. The registered setup callback gives the tile its row limit and node, and the
 * later calls read them from there.
 */
#include "tolvane/views/drive-breakdown-cell.h"

#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/views/icon-kinds.h"
#include "tolvane/views/icon-open.h"

#include <QPainter>

namespace {

const IconKinds::Registrar s_kind(
    IconKinds::breakdownCell, []() -> CollectionCell* { return new DriveBreakdownCell; },
    [](CollectionCell& cell, const IconKinds::ItemContext& context) {
        auto& tile = static_cast<DriveBreakdownCell&>(cell);
        tile.tile.rows = static_cast<int>(context.sec.legendRows);
        tile.tile.node = context.sec.nodes[static_cast<std::size_t>(context.item)];
        tile.update();
    });

} // namespace

void DriveBreakdownCell::paint(QPainter& painter, const QRect& rect) const
{
    // Painting is const and the selection belongs to the item, so it goes into a copy of the tile
    // made for this one draw.
    DriveBreakdownView shown = tile;
    shown.selected = isSelected();
    shown.draw(painter, QRectF(rect));
}

QMenu* DriveBreakdownCell::contextMenu(QWidget* parent)
{
    if (!tile.node)
        return nullptr;
    MenuModel menu;
    contextFill(menu, tile.node->path, false);
    return menuWidget(menu, parent);
}

void DriveBreakdownCell::activated(Qt::KeyboardModifiers modifiers)
{
    if (tile.node)
        iconOpen(*this, tile.node->path, modifiers);
}
