/*
 * Builds a grid in which an open folder's contents appear in a panel below its row, nested as deep
 * as the chain goes. rowExpandGrid and rowExpandPanel call each other, one level deeper each time,
 * until no tile matches the chain. Heights travel back outwards: the inner grid sets the height of
 * its card and panel, which in turn decides where the outer grid puts its lower rows. A click
 * carries its grid's level to the view's pick, and relayout rebuilds the whole nest from the
 * chain.
 */
#include "tolvane/peek/row-expand-view.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-geometry.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/peek/peek-trail.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

/// The upper half of the notch: a diamond of the panel's fill over the card's top edge,
/// so that the card seems to point at the open plate.
class RowExpandNotch final : public FlippedView {
public:
    RowExpandNotch(int centreX, const QColor& fill, QWidget* parent)
        : FlippedView(QRect(centreX - rowExpandNotch, 0, 2 * rowExpandNotch, rowExpandNotch + 1), parent),
          m_fill(fill)
    {
        // The notch lies over other widgets and must not swallow their clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintContent(QPainter& painter) override
    {
        // Half the diagonal of a 16 by 16 square standing on its corner, about 11.3.
        const double half = 8 * std::sqrt(2.0);
        const QPointF centre(rowExpandNotch, rowExpandNotch);
        QPainterPath diamond;
        diamond.moveTo(centre + QPointF(0, -half));
        diamond.lineTo(centre + QPointF(half, 0));
        // This corner lies below the view's bottom edge, so the widget's clipping leaves just the
        // upper half and a sliver.
        diamond.lineTo(centre + QPointF(0, half));
        diamond.lineTo(centre + QPointF(-half, 0));
        diamond.closeSubpath();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(diamond, m_fill);
        // The card's border continues along the notch's upper edges.
        QPainterPath rim;
        rim.moveTo(centre + QPointF(-half, 0));
        rim.lineTo(centre + QPointF(0, -half));
        rim.lineTo(centre + QPointF(half, 0));
        painter.strokePath(rim, QPen(labCardLook(16, m_fill).borderColor, 0.5));
    }

private:
    QColor m_fill;
};

} // namespace

FlippedView* rowExpandGrid(const std::vector<LabItem>& items, int width, const std::vector<LabItem>& chain,
                           std::size_t level, const RowExpandPick& pick, QWidget* parent)
{
    // The first item with the chain's path counts as open. If none has it, no panel is built and
    // the deeper chain entries go unused.
    std::optional<int> open;
    if (level < chain.size())
        for (std::size_t i = 0; i < items.size() && !open; ++i)
            if (items[i].path == chain[level].path)
                open = static_cast<int>(i);
    const int count = static_cast<int>(items.size());
    auto* grid = new FlippedView(parent);
    FlippedView* panel = nullptr;
    if (open) {
        // The layout is worked out twice, because the panel needs the notch's x before it is built
        // and the tiles need the panel's height afterwards. This first pass supplies only notchX.
        const RowExpandGrid above = rowExpandGrid(width, count, open, 0);
        panel =
            rowExpandPanel(chain[level], width, static_cast<int>(above.notchX), chain, level + 1, pick, grid);
    }
    const RowExpandGrid place =
        rowExpandGrid(width, count, open, panel ? panel->height() - rowExpandNotch : 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        PeekButton* tile = peekDrillTile(
            items[i], open && *open == static_cast<int>(i),
            [pick, level](const LabItem& item) {
                if (pick)
                    pick(item, level);
            },
            grid);
        tile->move(place.tiles[i].toPoint());
    }
    if (panel) {
        panel->move(0, static_cast<int>(place.panelY) - rowExpandNotch);
        // The tiles were created after the panel and would lie above it, notch included, without
        // this.
        panel->raise();
    }
    grid->setGeometry(0, 0, width, static_cast<int>(place.height));
    return grid;
}

FlippedView* rowExpandPanel(const LabItem& item, int width, int notchX, const std::vector<LabItem>& chain,
                            std::size_t level, const RowExpandPick& pick, QWidget* parent)
{
    const QColor fill = labWhite(peekLevelFill(0.045, static_cast<int>(level)));
    auto* panel = new FlippedView(parent);
    auto* card = new FlippedView(panel);
    labCard(card, 16, fill);
    const int innerWidth = static_cast<int>(rowExpandInnerWidth(width));
    // The children's grid gets the same chain and the raised level, so it opens the next folder in
    // turn. It has to exist before the card can be sized.
    FlippedView* inner = rowExpandGrid(labChildItems(item.path, 80), innerWidth, chain, level, pick, card);
    inner->move(static_cast<int>(rowExpandInnerX(width)), 28);
    peekLabel(
        card, QRect(14, 8, std::max(width - 28, 0), 16),
        peekLevelTitle(labText(item.name), static_cast<std::size_t>(std::max<std::int64_t>(item.count, 0))),
        uiSystemFont(12, QFont::Bold), uiSecondaryLabelColor());
    // The grid starts at 28, so the 34 leave 6 pixels below it.
    card->setGeometry(0, rowExpandNotch, width, inner->height() + 34);
    new RowExpandNotch(notchX, fill, panel);
    panel->setGeometry(0, 0, width, rowExpandNotch + card->height());
    // The level passed in is one past the open folder's own: with two folders open the outer panel
    // gets 1 and the inner one 2, which equals the chain's size.
    if (level == chain.size())
        panel->setObjectName(QStringLiteral("newest"));
    return panel;
}

QWidget* rowExpandNewest(QWidget* view)
{
    if (!view)
        return nullptr;
    // findChild looks at descendants only, so the view itself is tested first.
    if (view->objectName() == QLatin1String("newest"))
        return view;
    return view->findChild<QWidget*>(QStringLiteral("newest"));
}

RowExpandView::RowExpandView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekChainView(std::move(items), QRect(0, 0, width, 200), parent)
{
    // The class is final, so this virtual call from the constructor reaches the relayout below,
    // and the base already has the items.
    relayout(false);
}

void RowExpandView::relayout(bool animate)
{
    discardContents();
    const QPointer<RowExpandView> self(this);
    FlippedView* grid = rowExpandGrid(
        levelItems(0, 0), width(), chain(), 0,
        [self](const LabItem& item, std::size_t level) {
            if (self)
                self->pick(item, level);
        },
        this);
    grid->move(0, 0);
    grid->show();
    // The view grows with the grid but never gets lower than the floor height.
    resize(width(), std::max(grid->height(), static_cast<int>(labFloorHeight(this))));

    if (animate)
        bringIn(qobject_cast<FlippedView*>(rowExpandNewest(grid)), QPoint(0, -18), 0.34);
}

namespace {

const PeekStyleViewRegistrar s_registrar("Row Expand", [](const std::vector<LabItem>& items, int width) {
    return new RowExpandView(items, width);
});

} // namespace
