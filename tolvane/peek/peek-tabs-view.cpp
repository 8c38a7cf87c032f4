/*
 * Shows opened folders as tabs over a tile grid and rebuilds both from the tab trail after a
 * change. A click reaches open, select or close, which first updates the trail and renders only if
 * the trail accepts the click. Rendering drops the old widgets, draws the strip, then fills the
 * grid from the top-level items or from disk.
 */
#include "tolvane/peek/peek-tabs-view.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-button.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-geometry.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QFontMetricsF>
#include <QPointer>

#include <algorithm>

FlippedView* peekTabsStrip(const std::vector<QString>& names, int active, int width,
                           std::function<void(int)> select, std::function<void(int)> close, QWidget* parent)
{
    auto* strip = new FlippedView(QRect(0, 0, width, 36), parent);
    const QFont font = uiSystemFont(12, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    std::vector<double> widths;
    for (const QString& name : names)
        widths.push_back(metrics.horizontalAdvance(name));
    const std::vector<PeekTabGeometry> tabs = peekTabsGeometry(widths);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool isActive = index == active;
        auto* tab = new PeekButton(tabs[i].tab.toRect(), strip);
        tab->setLook(LabLook{9, isActive ? uiAccentColor() : labWhite(0.92), 0, {}});
        tab->onClick = [select, index] {
            if (select)
                select(index);
        };
        peekLabel(tab, tabs[i].label.toRect(), names[i], font, isActive ? QColor(Qt::white) : uiLabelColor());
        if (tabs[i].close) {
            // A child of the strip, not of the tab, and made after it, so it stacks above the tab
            // and takes its own clicks.
            auto* button = new PeekButton(tabs[i].close->toRect(), strip);
            button->onClick = [close, index] {
                if (close)
                    close(index);
            };
            // Labels draw from the top of their frame: 2 down, the 11-pixel cross sits in the
            // middle of its button as the tab titles do.
            peekLabel(button, QRect(0, 2, 18, 16), QStringLiteral("✕"), uiSystemFont(11),
                      isActive ? QColor(Qt::white) : uiSecondaryLabelColor(), Qt::AlignHCenter);
        }
    }
    return strip;
}

PeekTabsView::PeekTabsView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekStyleView(QRect(0, 0, width, 740), parent), m_items(std::move(items))
{
    render(std::nullopt);
}

void PeekTabsView::render(const std::optional<QRect>& pourFrom)
{
    discardContents();
    // peekTileGrid appends, so entries of the old grid would stay in front of the new ones.
    m_tiles.clear();
    const QPointer<PeekTabsView> self(this);
    std::vector<QString> names;
    for (const std::vector<LabItem>& tab : m_tabs.tabs)
        names.push_back(tab.empty() ? QStringLiteral("Top") : labText(tab.back().name));
    FlippedView* strip = peekTabsStrip(
        names, m_tabs.active, width(),
        [self](int index) {
            if (self)
                self->select(index);
        },
        [self](int index) {
            if (self)
                self->close(index);
        },
        this);
    // Qt leaves children added to an already visible parent hidden until they are shown.
    strip->show();

    const std::vector<LabItem>& shown = m_tabs.shown();
    // An empty trail is the top level and needs no disk read; otherwise the last folder of the
    // trail is listed.
    const std::vector<LabItem> items = shown.empty() ? m_items : labChildItems(shown.back().path, 120);
    FlippedView* grid = peekTileGrid(
        items, width(), m_tiles,
        [self](const LabItem& item, PeekButton* tile) {
            if (self && tile)
                self->open(item, tile->geometry());
        },
        this);
    grid->move(0, 40);
    grid->show();
    // QRect::bottom() is the last row inside, hence the 1. Five items at width 600 make two rows,
    // 336 high: 40 + 336 + 10 gives 386 unless the floor is higher.
    resize(width(), std::max(static_cast<int>(labFloorHeight(this)), grid->geometry().bottom() + 1 + 10));

    if (pourFrom) {
        std::vector<QWidget*> views;
        for (const auto& [item, tile] : m_tiles)
            views.push_back(tile);
        peekPour(views, *pourFrom);
    }
}

void PeekTabsView::open(const LabItem& item, const QRect& from)
{
    // The trail copies the item before render discards the tile whose click handler holds it.
    if (m_tabs.open(item))
        render(from);
}

void PeekTabsView::select(int index)
{
    if (m_tabs.select(index))
        render(std::nullopt);
}

void PeekTabsView::close(int index)
{
    // Closing tab 1 of three while tab 2 is active leaves the same folder active, now as tab 1.
    // The strip is rebuilt even then, because its buttons hold the old indices.
    if (m_tabs.close(index))
        render(std::nullopt);
}

namespace {

const PeekStyleViewRegistrar s_registrar("Peek Tabs", [](const std::vector<LabItem>& items, int width) {
    return new PeekTabsView(items, width);
});

} // namespace
