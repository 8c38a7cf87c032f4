/*
 * Shows one folder level at a time as a breadcrumb over a tile grid, rebuilt from scratch by
 * render() at every change of level. The trail of opened folders is the position: enter() appends
 * to it, jump() cuts it, and levelItems() reads its end. Going deeper has two stages, the tiles
 * flying apart and then a timed render() that pours the new ones out; m_flying blocks enter() and
 * jump() between them.
 */
#include "tolvane/peek/zoom-fill-view.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/peek-breadcrumb.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-transition.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kGridTop = 34;
constexpr double kFlyAway = 1.4;

} // namespace

ZoomFillView::ZoomFillView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekStyleView(QRect(0, 0, width, 740), parent), m_items(std::move(items))
{
    render(std::nullopt);
}

std::vector<LabItem> ZoomFillView::levelItems() const
{
    return m_trail.empty() ? m_items : labChildItems(m_trail.back().path, 80);
}

void ZoomFillView::render(std::optional<QRect> pourFrom)
{
    discardContents();
    m_tiles.clear();
    // Lets the new tiles and the breadcrumb take clicks again; a timer still pending from enter()
    // finds the flag cleared and leaves these contents alone.
    m_flying = false;
    const int w = width();
    auto* box = new FlippedView(rect(), this);

    std::vector<QString> names{QStringLiteral("Top")};
    for (const LabItem& folder : m_trail)
        names.push_back(labText(folder.name));
    const QPointer<ZoomFillView> self(this);
    peekBreadcrumb(
        names, w,
        [self](int index) {
            if (self)
                self->jump(index);
        },
        box);

    FlippedView* grid = peekTileGrid(
        levelItems(), w, m_tiles,
        [self](const LabItem& item, PeekButton* tile) {
            if (self)
                self->enter(item, tile->geometry());
        },
        box);
    grid->move(0, kGridTop);

    // The view never gets lower than the floor height. A grid 900 high needs 34 + 900 + 10 = 944,
    // the last 10 being space below it.
    const int height = std::max(static_cast<int>(labFloorHeight(this)), kGridTop + grid->height() + 10);
    box->resize(w, height);
    resize(w, height);
    box->show();
    m_box = box;

    // The rectangle was measured in the previous grid, but it fits the new one because both sit at
    // kGridTop.
    if (pourFrom) {
        std::vector<QWidget*> views;
        for (const auto& [item, tile] : m_tiles)
            views.push_back(tile);
        peekPour(views, *pourFrom);
    }
}

void ZoomFillView::enter(const LabItem& item, const QRect& rect)
{
    // The plates keep taking clicks while they fade away: one folder opens, once.
    if (!item.isDir || m_flying)
        return;
    m_flying = true;
    // From here on levelItems() already gives the new folder's children, although the old tiles
    // stay on screen until render().
    m_trail.push_back(item);

    const QPointF centre = QRectF(rect).center();
    std::vector<uiAnim::Step> steps;
    for (const auto& [tileItem, tile] : m_tiles) {
        if (!tile)
            continue;
        // Each tile moves on by 1.4 times its distance from the clicked centre: one 100 to the
        // right and 50 below goes another 140 and 70. The clicked tile has offset 0, so it fades
        // in place.
        const QPointF offset = QRectF(tile->geometry()).center() - centre;
        const QPoint to = tile->pos() + QPoint(static_cast<int>(std::lround(kFlyAway * offset.x())),
                                               static_cast<int>(std::lround(kFlyAway * offset.y())));
        steps.push_back(labFrameStep(tile, QRect(to, tile->size())));
        steps.push_back(labAlphaStep(tile, 0));
    }
    labAnimate(0.3, steps);
    // Opened by the clock, not by the animation's completion: a completion whose
    // target went would never come.
    const QPointer<ZoomFillView> self(this);
    uiAnim::after(labDuration(0.3), this, [self, rect] {
        if (self && self->m_flying)
            self->render(rect);
    });
}

void ZoomFillView::jump(int index)
{
    // An index equals the number of folders to keep, as entry 0 is "Top". With a trail of three,
    // jump(1) keeps the first folder, jump(0) returns to m_items, and jump(3) is refused because
    // that level is already shown.
    if (m_flying || index < 0 || static_cast<std::size_t>(index) >= m_trail.size())
        return;
    m_trail.resize(static_cast<std::size_t>(index));
    peekTransition(this, "back", PeekTransitionKind::fade, labDuration(0.25),
                   QEasingCurve(QEasingCurve::Linear), [this] { render(std::nullopt); });
}

namespace {

// The view is created without a parent, so whoever receives it has to take ownership.
const PeekStyleViewRegistrar s_registrar("Zoom Fill", [](const std::vector<LabItem>& items, int width) {
    return new ZoomFillView(items, width);
});

} // namespace
