/*
 * Shows one folder level at a time as a grid of tiles beside a rail of the folders opened so far.
 * The trail is the navigation state: push appends a folder, jump shortens it, and both end in
 * render, which discards the child widgets and builds rail and grid again from the trail. Push
 * hands over the clicked tile's frame as the start of the animation; jump hands over none and
 * wraps the rebuild in a transition instead.
 */
#include "tolvane/peek/rail-drill-view.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-transition.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QPointer>
#include <algorithm>

RailDrillView::RailDrillView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekStyleView(QRect(0, 0, width, 740), parent), m_items(std::move(items))
{
    render(std::nullopt);
}

std::vector<LabItem> RailDrillView::levelItems() const
{
    return m_trail.empty() ? m_items : labChildItems(m_trail.back().path, 120);
}

void RailDrillView::render(std::optional<QRect> pourFrom)
{
    discardContents();
    // The old tiles belong to the discarded contents, so their entries must go before the list is
    // filled for the new grid.
    m_tiles.clear();
    const int w = width();
    // The click handlers hold the view weakly and do nothing once it is gone.
    const QPointer<RailDrillView> self(this);

    FlippedView* rail = railDrillRail(
        m_trail, static_cast<int>(labFloorHeight(this)), railW,
        [self](int index) {
            if (self)
                self->jump(index);
        },
        this);
    // The grid gets the width the rail's column leaves, 488 of 600, and never a negative one.
    FlippedView* grid = peekTileGrid(
        levelItems(), std::max(w - railW, 0), m_tiles,
        [self](const LabItem& item, PeekButton* tile) {
            if (self)
                self->push(item, tile->geometry());
        },
        this);
    grid->move(railW, 0);
    resize(w, std::max(static_cast<int>(labFloorHeight(this)), grid->height() + 10));
    rail->show();
    grid->show();
    m_rail = rail;
    m_grid = grid;

    if (!pourFrom)
        return;
    std::vector<QWidget*> views;
    for (const auto& [item, tile] : m_tiles)
        views.push_back(tile);
    peekPour(views, *pourFrom);
    // The plate of the folder just opened flies from its tile onto the rail.
    const auto plates = rail->findChildren<PeekButton*>(Qt::FindDirectChildrenOnly);
    // Top is the rail's first button, so fewer than two buttons means there is no folder plate to
    // fly.
    if (m_trail.empty() || plates.size() < 2)
        return;
    PeekButton* plate = plates.back();
    const QRect place = plate->geometry();
    // The rail clips its plates: the flight goes above the grid, in the view itself
    // (the rail lies at the view's origin, so the frames stay), and lands back in it.
    plate->setParent(this);
    // The start frame is in grid coordinates; adding the grid's position turns a tile at x 20 into
    // x 132 in the view.
    plate->setGeometry(pourFrom->translated(grid->pos()));
    plate->setAlpha(0.4);
    plate->show();
    plate->raise();
    // Another click may rebuild the view during the flight, so the end step checks both weak
    // pointers. Changing a widget's parent hides it, hence the second show.
    labAnimate(
        0.4, {labFrameStep(plate, place), labAlphaStep(plate, 1)},
        [plate = QPointer<PeekButton>(plate), rail = QPointer<FlippedView>(rail)] {
            if (plate && rail && plate->parentWidget() != rail) {
                plate->setParent(rail);
                plate->show();
            }
        },
        plate);
}

void RailDrillView::push(const LabItem& item, const QRect& rect)
{
    if (!item.isDir)
        return;
    // The item and the frame may belong to a tile that render is about to discard: the trail takes
    // a copy of the item here, and the optional argument copies the frame.
    m_trail.push_back(item);
    render(rect);
}

void RailDrillView::jump(int index)
{
    if (index < 0)
        return;
    // With three folders open, index 1 keeps the first and index 3 keeps them all; the minimum
    // stops resize from adding blank entries for a larger index.
    m_trail.resize(std::min(static_cast<std::size_t>(index), m_trail.size()));
    peekTransition(this, "back", PeekTransitionKind::pushFromLeft, labDuration(0.3),
                   QEasingCurve(QEasingCurve::Linear), [this] { render(std::nullopt); });
}

FlippedView* railDrillRail(const std::vector<LabItem>& trail, int height, int width,
                           std::function<void(int)> jump, QWidget* parent)
{
    const int w = std::max(width - 8, 0);
    auto* rail = new FlippedView(QRect(0, 0, w, std::max(height, 0)), parent);
    labCard(rail, 0, labWhite(0.955));

    const int topW = std::max(width - 28, 0);
    auto* top = new PeekButton(QRect(10, 10, topW, 24), rail);
    const bool atTop = trail.empty();
    top->setLook(LabLook{12, atTop ? uiAccentColor() : labWhite(0.88), 0, QColor()});
    peekLabel(top, QRect(0, 4, topW, 16), QStringLiteral("Top"), uiSystemFont(12, QFont::DemiBold),
              atTop ? QColor(Qt::white) : uiLabelColor(), Qt::AlignHCenter);
    top->onClick = [jump] { jump(0); };

    for (std::size_t k = 0; k < trail.size(); ++k) {
        // Plates are 114 high with 4 between them, so the third one starts at 44 + 236 = 280.
        auto* entry = new PeekButton(QRect(0, 44 + 118 * static_cast<int>(k), w, 114), rail);
        peekPlate(trail[k], 72, 2, entry)->move((w - 72) / 2, 4);
        peekCaption(trail[k], entry, 80, w);
        if (k + 1 == trail.size())
            peekRing(entry);
        // Index 0 is taken by Top, so plate k asks for k + 1, which is also the number of folders
        // to keep.
        entry->onClick = [jump, k] { jump(static_cast<int>(k) + 1); };
    }
    return rail;
}

namespace {

const PeekStyleViewRegistrar s_registrar("Rail Drill", [](const std::vector<LabItem>& items, int width) {
    return new RailDrillView(items, width);
});

} // namespace
