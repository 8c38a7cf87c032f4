/*
 * Lays the open folder chain out as columns side by side: it reads all levels, builds a column for
 * each at a provisional height, then stretches them to the tallest and sizes the view. The base
 * class holds the chain and supplies the click handlers of the grids. Layout runs on construction
 * and again on entering a window.
 */
#include "tolvane/peek/columns-view.h"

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

ColumnsView::ColumnsView(std::vector<LabItem> items, int minWidth, QWidget* parent)
    : PeekChainView(std::move(items), QRect(0, 0, minWidth, 400), parent), m_minWidth(minWidth)
{
    relayout(false);
}

void ColumnsView::enteredWindow()
{
    if (QScrollArea* area = enclosingScrollArea())
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Needed again because the floor height is worked out from the view itself and can differ once
    // it is in a window.
    relayout(false);
}

void ColumnsView::relayout(bool animateLast)
{
    discardContents();
    // Every level is read before anything is placed: the columns share the tallest height.
    std::vector<std::vector<LabItem>> levels;
    for (std::size_t i = 0; i <= chain().size(); ++i)
        levels.push_back(levelItems(i, 80));
    const double floor = labFloorHeight(this);
    int height = static_cast<int>(floor);
    std::vector<FlippedView*> columns;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const QRect place = columnsDrillColumn(static_cast<int>(i), floor).toRect();
        auto* column = new FlippedView(place, this);
        labCard(column, 0, labWhite(peekLevelFill(0.028, static_cast<int>(i))));
        // Column 0 has no entry in the chain, so column i takes its name from entry i - 1.
        const QString name = i == 0 ? QStringLiteral("Top") : labText(chain()[i - 1].name);
        peekLabel(column, QRect(12, 8, 254, 16),
                  peekLevelTitle(name, levels[i].size(), QStringLiteral(" · ")),
                  uiSystemFont(12, QFont::Bold), uiSecondaryLabelColor());
        FlippedView* grid = peekDrillGrid(levels[i], place.width(), openPath(i), pickAt(i), column);
        grid->move(0, 28);
        // QRect::bottom() is one less than the true lower edge, hence the 1; the 10 is space
        // below. A grid 500 high at y 28 has bottom 527 and asks for 538.
        height = std::max(height, grid->geometry().bottom() + 1 + 10);
        column->show();
        columns.push_back(column);
    }
    // Done after the loop because a later column can be the tallest.
    for (FlippedView* column : columns)
        column->resize(column->width(), height);
    resize(static_cast<int>(columnsDrillWidth(m_minWidth, static_cast<int>(levels.size()))), height);

    if (animateLast && !columns.empty())
        bringIn(columns.back(), QPoint(80, 0), 0.34);
}

namespace {

const PeekStyleViewRegistrar s_registrar("Columns Drill", [](const std::vector<LabItem>& items, int width) {
    return new ColumnsView(items, width);
});

} // namespace
