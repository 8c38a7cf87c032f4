/*
 * Paints one icon item with its name and either an info line or a pair of space texts, and fetches
 * its thumbnail late. Configuring takes a node, gathers its info and shows a plain icon or a
 * cached thumbnail at once; otherwise a one-shot timer later asks for the thumbnail, which
 * replaces the icon when it arrives. Cells are reused for other nodes, so configuring must reset
 * whatever belonged to the previous one. A refresh gathers only the info again, while the menu and
 * activation use the kept path.
 */
#include "tolvane/views/icon-cell.h"

#include "tolvane/core/icons/file-icon.h"
#include "tolvane/core/icons/icon-thumb.h"
#include "tolvane/platform/ui/collection-view.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/platform/ui/ui-wrapped-text.h"
#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/views/icon-kinds.h"
#include "tolvane/views/icon-open.h"
#include "tolvane/views/space-bar-view.h"
#include "tolvane/views/theme.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

const QFont& nameFont()
{
    static const QFont font = uiSystemFont(11);
    return font;
}

const QFont& infoFont()
{
    static const QFont font = uiSystemFont(10);
    return font;
}

const IconKinds::Registrar s_registrar(
    IconKinds::iconCell, [] { return new IconCell; },
    [](CollectionCell& cell, const IconKinds::ItemContext& context) {
        const auto item = static_cast<std::size_t>(context.item);
        // An item number beyond the section's nodes leaves the cell as it was.
        if (item < context.sec.nodes.size())
            static_cast<IconCell&>(cell).configure(context.sec.nodes[item], context.sec.thumbs,
                                                   context.sec.iconSize);
    });

} // namespace

IconCell::IconCell() : m_thumbTimer(new QTimer(this))
{
    // Fires once per start, so each configuration leads to at most one request.
    m_thumbTimer->setSingleShot(true);
    m_thumbTimer->setInterval(thumbDelayMs);
    connect(m_thumbTimer, &QTimer::timeout, this, &IconCell::requestThumb);
}

IconCell::~IconCell() = default;

void IconCell::configure(const DirNodePtr& node, bool thumbs, double iconSize)
{
    // The node must not be null, as its path and name are read at once.
    m_node = node;
    m_nodePath = node->path;
    m_name = QString::fromStdString(node->name);
    m_iconSize = iconSize;
    // No real width equals −1, so the next paint wraps the new name even if the tile is as wide as
    // before.
    m_linesWidth = -1;
    fillInfo();
    m_icon = node->hue ? tintedIconCached(node->path, *node->hue, 48) : fileIcon(node->path, iconSize);
    // Stops a wait begun for the previous node before deciding whether this one needs its own.
    m_thumbTimer->stop();
    if (thumbs && !node->isDir) {
        if (const std::optional<QPixmap> cached = iconThumbCached(m_nodePath, iconSize))
            m_icon = *cached;
        else
            m_thumbTimer->start();
    }
    update();
}

void IconCell::requestThumb()
{
    // The getter reads the path at the moment it is called, so after the cell has been given
    // another node it answers with the new path, not the one this request was made for.
    iconThumbFor(
        this, [this] { return m_nodePath; }, m_nodePath, m_iconSize,
        [this](const std::string&, const QPixmap& image) {
            m_icon = image;
            update();
        });
}

void IconCell::prepareForReuse()
{
    // Drops only a request still waiting for the timer; one already made is not cancelled here.
    m_thumbTimer->stop();
}

void IconCell::fillInfo()
{
    // A refresh can come before the cell has been given a node.
    if (m_node == nullptr)
        return;
    m_fraction.reset();
    m_pair.reset();
    if (!m_node->isSectionHeader)
        for (const InfoModule* module : InfoModules::enabled()) {
            // The first enabled module with an answer wins, separately for the two values, so the
            // fraction and the pair may come from different modules.
            if (!m_fraction)
                m_fraction = module->fraction(*m_node);
            if (!m_pair)
                m_pair = module->pair(*m_node);
        }
    m_info.clear();
    // The pair takes the place of the info line, which is left empty when there is one.
    if (!m_pair)
        if (const std::optional<std::string> line = infoLine(*m_node))
            m_info = QString::fromStdString(*line);
}

QColor IconCell::freeColor() const
{
    return m_fraction ? Theme::usageColor(*m_fraction) : uiSecondaryLabelColor();
}

QStringList IconCell::nameLines(double width) const
{
    // Wrapping is repeated only when the width changes, so repainting a tile of the same size
    // reuses the lines. The font and the limit of two lines are fixed and need no check.
    if (width != m_linesWidth) {
        m_lines = uiWrappedLines(m_name, nameFont(), width, 2);
        m_linesWidth = width;
    }
    return m_lines;
}

void IconCell::paint(QPainter& painter, const QRect& rect) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF tile(rect);
    if (isSelected()) {
        QPainterPath box;
        box.addRoundedRect(tile, 8, 8);
        painter.fillPath(box, uiAccentColor(0.25));
    }

    // The icon, scaled to fit its box and centred in it; whole pixels keep it sharp.
    const QRectF iconBox(std::round(tile.center().x() - m_iconSize / 2), tile.top() + 8, m_iconSize,
                         m_iconSize);
    if (!m_icon.isNull()) {
        // The size in layout units, not pixels: a pixmap of 96 pixels at a ratio of 2 counts as
        // 48. Scaling keeps the proportions and also enlarges, so 48 × 24 in a box of 64 becomes
        // 64 × 32, centred with 16 above and below.
        QSizeF size = m_icon.deviceIndependentSize();
        size.scale(iconBox.size(), Qt::KeepAspectRatio);
        const QRectF target(std::round(iconBox.center().x() - size.width() / 2),
                            std::round(iconBox.center().y() - size.height() / 2), std::round(size.width()),
                            std::round(size.height()));
        // The source rectangle is in the pixmap's own pixels, unlike the target.
        painter.drawPixmap(target, m_icon, QRectF(m_icon.rect()));
    }

    const double below = iconBox.bottom();
    painter.setPen(uiLabelColor());
    uiDrawWrapped(painter, QRectF(tile.left() + 2, below + 4, tile.width() - 4, 40),
                  nameLines(tile.width() - 4), nameFont());

    painter.setFont(infoFont());
    const QFontMetricsF metrics(infoFont());
    if (!m_info.isEmpty()) {
        painter.setPen(uiSecondaryLabelColor());
        const QRectF line(tile.left() + 2, below + 34, tile.width() - 4, metrics.height());
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(m_info, Qt::ElideRight, line.width()));
    }
    const QRectF bar(tile.left() + 10, below + 38, tile.width() - 20, 4);
    if (m_fraction)
        SpaceBarView::paintBar(painter, bar, *m_fraction);
    if (m_pair) {
        const QString free = QString::fromStdString(m_pair->right);
        // The free text on the right has priority and may take the full bar width. The used text
        // gets what remains less a gap of 4: on a bar 80 wide, a free text of 50 leaves 26. A free
        // text of 80 or more would leave −4, which is raised to 0.
        const double freeWidth = std::min(bar.width(), metrics.horizontalAdvance(free));
        const QRectF texts(bar.left(), bar.bottom() + 3, bar.width(), metrics.height());
        painter.setPen(freeColor());
        painter.drawText(texts, Qt::AlignRight | Qt::AlignTop,
                         metrics.elidedText(free, Qt::ElideRight, texts.width()));
        painter.setPen(uiSecondaryLabelColor());
        const double usedWidth = std::max(0.0, texts.width() - freeWidth - 4);
        painter.drawText(texts, Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(QString::fromStdString(m_pair->left), Qt::ElideRight, usedWidth));
    }
}

void IconCell::refresh()
{
    // The name, the icon and a waiting thumbnail are left alone, as only the modules' values are
    // read again.
    fillInfo();
    update();
}

QMenu* IconCell::contextMenu(QWidget* parent)
{
    // The item becomes the only one selected, so the selection matches the path the menu is filled
    // for. A cell outside a view, or without a valid index, skips this and still gets its menu.
    if (CollectionView* view = collectionView(); view != nullptr && index().isValid())
        view->selectExactly(index());
    MenuModel menu;
    contextFill(menu, m_nodePath, false);
    return menuWidget(menu, parent);
}

void IconCell::activated(Qt::KeyboardModifiers modifiers)
{
    iconOpen(*this, m_nodePath, modifiers);
}
