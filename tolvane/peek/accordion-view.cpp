/*
 * Draws the open folder chain as boxes stacked from top to bottom. A layout throws the old boxes
 * away, walks the levels held by the base class, builds a plate grid for each and places the next
 * box below it. The click handlers of the grids come from the base class too, and the height of
 * the view follows from where the last box ends.
 */
#include "tolvane/peek/accordion-view.h"

#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-geometry.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QPointer>
#include <QScrollArea>

#include <algorithm>

AccordionView::AccordionView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekChainView(std::move(items), QRect(0, 0, width, 200), parent), m_width(width)
{
    relayout(false);
}

void AccordionView::relayout(bool animateLast)
{
    discardContents();
    const std::size_t levels = chain().size() + 1;
    int y = 10;
    FlippedView* last = nullptr;
    for (std::size_t i = 0; i < levels; ++i) {
        const std::vector<LabItem> items = levelItems(i, 80);
        const DrillDownLevel place = drillDownLevel(m_width, static_cast<int>(i));
        const int w = static_cast<int>(place.width);
        const int header = static_cast<int>(place.header);
        auto* box = new FlippedView(this);
        FlippedView* grid = peekDrillGrid(items, w, openPath(i), pickAt(i), box);
        box->setGeometry(static_cast<int>(place.x), y, w, header + grid->height());
        // Level 0 has no entry in the chain, so it gets no card or title; level i is named by
        // entry i - 1.
        if (i >= 1) {
            labCard(box, 16, labWhite(place.fill));
            peekLabel(box, QRect(12, 6, std::max(w - 24, 0), 16),
                      QStringLiteral("▾  ") + peekLevelTitle(labText(chain()[i - 1].name), items.size()),
                      uiSystemFont(12, QFont::Bold), uiSecondaryLabelColor());
        }
        grid->move(0, header);
        box->show();
        y += box->height() + 8;
        last = box;
    }
    const QScrollArea* area = enclosingScrollArea();
    const int visible = area ? area->viewport()->height() : 0;
    // With one box 100 high, y ends at 10 + 100 + 8 = 118 and the view is at least 128 high; a
    // taller viewport is filled.
    resize(width(), std::max(y + 10, visible));

    if (animateLast && last)
        bringIn(last, QPoint(0, -30), 0.32);
}

namespace {

const PeekStyleViewRegistrar s_registrar("Drill Down", [](const std::vector<LabItem>& items, int width) {
    return new AccordionView(items, width);
});

} // namespace
