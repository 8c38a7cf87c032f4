/*
 * Paints one list row from texts and an icon cached when the row is configured, so painting does
 * no lookups of its own. `configure` fills the cache for a node, `refresh` renews just the size,
 * and `paintRow` lays the columns out from the right edge, leaving the name what remains. The
 * registrar connects the cell to its kind.
 */
#include "tolvane/views/list-row-cell.h"

#include "tolvane/core/fmt.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/icons/file-icon.h"
#include "tolvane/core/icons/icon-thumb.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/views/icon-kinds.h"
#include "tolvane/views/icon-open.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QFont& nameFont()
{
    // Built on the first call and shared by all rows from then on.
    static const QFont font = uiSystemFont(12);
    return font;
}

/// Dates and sizes: 11 pixels, digits of one width.
const QFont& detailFont()
{
    static const QFont font = uiSystemFont(11);
    return font;
}

const IconKinds::Registrar s_kind(
    IconKinds::listRowCell, []() -> CollectionCell* { return new ListRowCell; },
    [](CollectionCell& cell, const IconKinds::ItemContext& context) {
        // The item number is used unchecked, so it must lie within the section's nodes.
        static_cast<ListRowCell&>(cell).configure(context.sec.nodes[static_cast<std::size_t>(context.item)],
                                                  context.sec.thumbs);
    });

} // namespace

void ListRowCell::configure(const DirNodePtr& node, bool thumbs)
{
    // Node and path are set first because `refreshSize` reads both.
    m_node = node;
    m_path = node->path;
    m_name = QString::fromStdString(node->name);
    m_date = QString::fromStdString(labDate(node->dateModified));
    refreshSize();
    // The plain file icon is there to paint at once; a thumbnail may replace it later. Folders
    // keep it.
    m_icon = fileIcon(m_path, 16);
    if (thumbs && !node->isDir) {
        // The answer is dropped when the row has gone or shows another item by then.
        iconThumbFor(
            this, [this] { return m_path; }, m_path, 16,
            [this](const std::string&, const QPixmap& image) {
                m_icon = image;
                update();
            });
    }
}

void ListRowCell::refreshSize()
{
    // A row that was never configured has no node and keeps its empty size text.
    if (!m_node)
        return;
    // A folder's size is looked up by path and may be absent, while a file carries its own.
    const std::optional<std::int64_t> bytes = m_node->isDir ? FolderSizes::size(m_path) : m_node->size;
    m_size = bytes ? QString::fromStdString(Fmt::human(*bytes)) : QStringLiteral("…");
}

void ListRowCell::paintRow(QPainter& painter, const QRect& rect, bool selected) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(uiAccentColor(0.15));
        painter.drawRoundedRect(QRectF(rect), 5, 5);
    }
    // For a row at y 0 and 24 high, the integer centre is 11; adding 1 puts the icon at 4 to 19,
    // with 4 pixels free on both sides.
    const int midY = rect.center().y() + 1;
    const QRect iconRect(rect.x() + 6, midY - 8, 16, 16);
    if (!m_icon.isNull())
        painter.drawPixmap(iconRect, m_icon);

    // `right()` is the last pixel inside, hence the + 1. In a row 500 wide from x 0, the size
    // starts at 412, the date at 270 and the name at 30, with 228 pixels for the name.
    const QRect sizeRect(rect.right() + 1 - 8 - 80, rect.y(), 80, rect.height());
    const QRect dateRect(sizeRect.x() - 12 - 130, rect.y(), 130, rect.height());
    const int nameLeft = iconRect.right() + 1 + 8;
    // Below a width of 272 the difference turns negative, so it is held at 0.
    const QRect nameRect(nameLeft, rect.y(), std::max(0, dateRect.x() - 12 - nameLeft), rect.height());

    painter.setFont(detailFont());
    painter.setPen(uiSecondaryLabelColor());
    const QFontMetrics details(detailFont());
    const int flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.drawText(dateRect, flags, details.elidedText(m_date, Qt::ElideRight, dateRect.width()));
    painter.drawText(sizeRect, flags, details.elidedText(m_size, Qt::ElideRight, sizeRect.width()));

    painter.setFont(nameFont());
    painter.setPen(uiLabelColor());
    // Cutting in the middle keeps the end of the name, and with it the file extension, in view.
    const QString name = QFontMetrics(nameFont()).elidedText(m_name, Qt::ElideMiddle, nameRect.width());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter.restore();
}

void ListRowCell::refresh()
{
    refreshSize();
    update();
}

QMenu* ListRowCell::contextMenu(QWidget* parent)
{
    MenuModel menu;
    contextFill(menu, m_path, false);
    return menuWidget(menu, parent);
}

void ListRowCell::activated(Qt::KeyboardModifiers modifiers)
{
    iconOpen(*this, m_path, modifiers);
}
