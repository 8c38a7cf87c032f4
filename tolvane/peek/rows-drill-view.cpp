/*
 * Stacks one shelf per level, the top items first and then the contents of each folder in the
 * chain. relayout discards the shelves and builds them again from the chain, giving each one the
 * path of its open tile and a callback bound to its level. rowsDrillShelf builds a single shelf
 * and knows nothing of the chain.
 */
#include "tolvane/peek/rows-drill-view.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-geometry.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/peek/peek-trail.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QPointer>
#include <QScrollArea>

#include <algorithm>

FlippedView* rowsDrillShelf(const QString& title, const std::vector<LabItem>& items, int level, int width,
                            const std::optional<std::string>& selected,
                            std::function<void(const LabItem&)> pick, QWidget* parent)
{
    const RowsDrillShelf place = rowsDrillShelf(width, static_cast<int>(items.size()));
    auto* card = new FlippedView(place.card.toRect(), parent);
    labCard(card, 16, labWhite(peekLevelFill(0.035, level)));
    peekLabel(card, place.label.toRect(), peekLevelTitle(title, items.size()), uiSystemFont(12, QFont::Bold),
              uiSecondaryLabelColor());
    // The strip is created without a parent and handed to peekTileScroll below; it is as wide as
    // all its tiles need, not as the card.
    auto* strip = new FlippedView(QRect(0, 0, static_cast<int>(place.stripWidth), 146));
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Without a selected path no tile is marked as open.
        PeekButton* tile = peekDrillTile(items[k], selected && *selected == items[k].path, pick, strip);
        // The tiles stand 134 apart, so the third one is at x 278.
        tile->move(10 + 134 * static_cast<int>(k), 2);
    }
    peekTileScroll(card, place.scroll.toRect(), strip, Qt::Horizontal);
    return card;
}

RowsDrillView::RowsDrillView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekChainView(std::move(items), QRect(0, 0, width, 200), parent)
{
    relayout(false);
}

void RowsDrillView::relayout(bool animateLast)
{
    discardContents();
    // The top level has no chain entry, so there is one shelf more than open folders, and at least
    // one.
    const std::size_t levels = chain().size() + 1;
    int y = 8;
    FlippedView* last = nullptr;
    for (std::size_t i = 0; i < levels; ++i) {
        const QString title = i == 0 ? QStringLiteral("Top") : labText(chain()[i - 1].name);
        // Shelf i lists the contents of chain entry i - 1, while openPath(i) names the tile opened
        // from shelf i.
        FlippedView* shelf = rowsDrillShelf(title, levelItems(i, 120), static_cast<int>(i), width(),
                                            openPath(i), pickAt(i), this);
        shelf->move(shelf->x(), y);
        shelf->show();
        // Two shelves 200 high stand at 8 and 216 and leave y at 424, with the last 8 as the
        // bottom margin.
        y += shelf->height() + 8;
        last = shelf;
    }
    resize(width(), std::max(y, static_cast<int>(labFloorHeight(this))));

    if (animateLast && last)
        bringIn(last, QPoint(0, 40), 0.34);
}

namespace {

const PeekStyleViewRegistrar s_registrar("Rows Drill", [](const std::vector<LabItem>& items, int width) {
    return new RowsDrillView(items, width);
});

} // namespace
