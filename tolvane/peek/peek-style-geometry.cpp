/*
 * Computes positions and sizes for the Peek styles from plain numbers, holding no state between
 * calls. Levels and counts below their least sensible value are raised to it, and the local rect()
 * turns negative widths and heights into zero while leaving the position alone. Where depth would
 * use up the room, the functions cap the indent or shrink the step.
 */
#include "tolvane/peek/peek-style-geometry.h"

#include <algorithm>
#include <cmath>

namespace {

double nonNegative(double value)
{
    return std::max(value, 0.0);
}

QRectF rect(double x, double y, double width, double height)
{
    return QRectF(x, y, nonNegative(width), nonNegative(height));
}

// Drill tiles: 124 × 142 on a 134 × 152 pitch, 10 in from the left.
constexpr double drillPitchX = 134;
constexpr double drillPitchY = 152;
constexpr double drillTileWidth = 124;

// Room the top card of a deep stack keeps: its header and one row of tiles (36 above the
// tile area, 6 below it, a 162-high row), one column wide.
constexpr double cardStackLeastHeight = 204;
constexpr double cardStackLeastWidth = 160;

} // namespace

double peekLevelFill(double step, int level)
{
    // With a step of 0.035, level 7 gives 0.755; level 8 would give 0.72 and is held at 0.75.
    return std::clamp(1.0 - step * std::max(level, 0), peekDeepestFill, 1.0);
}

DrillDownLevel drillDownLevel(double width, int level)
{
    level = std::max(level, 0);
    // Each level indents 22 and loses 22 of width; deeper than a tile column allows, the
    // boxes stay where the last one fitted rather than leaving the view.
    const int deepestIndent = std::max(0, static_cast<int>((width - 10 - peekDrillColumnWidth) / 22));
    // At width 400, 246 / 22 allows 11 indents: level 11 is 148 wide, and a twelfth would leave
    // 126, below the 144 of a tile column. The shade below uses the level itself, so it goes on
    // darkening after the indent stops.
    const int indent = std::min(level, deepestIndent);
    DrillDownLevel box;
    box.x = 5 + 22.0 * indent;
    box.width = nonNegative(width - 22.0 * indent - 10);
    box.fill = peekLevelFill(0.035, level);
    box.header = level >= 1 ? 26 : 0;
    return box;
}

QRectF columnsDrillColumn(int level, double height)
{
    return rect(std::max(level, 0) * columnsDrillPitch, 0, columnsDrillColumnWidth, height);
}

double columnsDrillWidth(double minWidth, int levels)
{
    return std::max(minWidth, std::max(levels, 1) * columnsDrillPitch);
}

RowsDrillShelf rowsDrillShelf(double width, int items)
{
    RowsDrillShelf shelf;
    shelf.card = rect(8, 0, width - 16, rowsDrillShelfHeight);
    shelf.label = rect(14, 8, width - 44, 16);
    shelf.scroll = rect(4, 30, width - 24, 148);
    shelf.stripWidth = drillPitchX * std::max(items, 0) + 10;
    return shelf;
}

RowExpandGrid rowExpandGrid(double width, int count, std::optional<int> open, double panelHeight)
{
    RowExpandGrid grid;
    // At least 1, because the row loop advances by this number and would never end with 0. Width
    // 411 gives 2 columns, 412 gives 3.
    grid.columns = std::max(1, static_cast<int>(std::floor((width - 10) / drillPitchX)));
    double y = 10;
    for (int start = 0; start < count; start += grid.columns) {
        const int end = std::min(count, start + grid.columns);
        for (int i = start; i < end; ++i)
            grid.tiles.emplace_back(10 + drillPitchX * (i - start), y);
        y += drillPitchY;
        // An open index outside the tiles matches no row, so no room is made for a panel.
        if (open && *open >= start && *open < end) {
            // With 3 columns and tile 4 open, the notch is at 10 + 134 + 62 = 206. Two rows end at
            // 314, so the panel starts at 320; a 200-high panel moves the next row to 530, 10
            // below it.
            grid.notchX = 10 + drillPitchX * (*open - start) + drillTileWidth / 2;
            grid.panelY = y + 6;
            y += nonNegative(panelHeight) + 16;
        }
    }
    grid.height = y;
    return grid;
}

double rowExpandInnerWidth(double width)
{
    width = nonNegative(width);
    // A panel 300 wide gives 276, one of 160 gives 144 instead of 136, and one of 120 gives 120.
    // rowExpandInnerX centres these at 12, 8 and 0.
    return std::max(width - 24, std::min(width, peekDrillColumnWidth));
}

double rowExpandInnerX(double width)
{
    width = nonNegative(width);
    return std::min(12.0, (width - rowExpandInnerWidth(width)) / 2);
}

std::vector<QRectF> cardStackFrames(double width, double height, int opened)
{
    opened = std::max(opened, 0);
    double stepX = 18;
    double stepY = cardStackHeader;
    if (opened > 0) {
        // At height 600 with 20 opened, 376 / 20 makes the step 18.8, and the top card keeps
        // exactly 204. The width step is divided by twice the count because each card is inset on
        // both sides.
        stepY = std::clamp((height - 20 - cardStackLeastHeight) / opened, 0.0, stepY);
        stepX = std::clamp((width - 28 - cardStackLeastWidth) / (2.0 * opened), 0.0, stepX);
    }
    std::vector<QRectF> frames;
    frames.reserve(opened + 1);
    for (int i = 0; i <= opened; ++i)
        frames.push_back(
            rect(14 + stepX * i, 10 + stepY * i, width - 28 - 2 * stepX * i, height - 20 - stepY * i));
    return frames;
}

// The full 34 gives 9; with 22 showing the title starts at 3 and ends at 21, 1 above the next
// card.
double cardStackTitleY(double shown)
{
    // Its place is 9 down; squeezed, it moves up to end above the next card.
    return std::clamp(shown - 18 - 1, 0.0, 9.0);
}

QRectF peekPaneScroll(QSizeF size)
{
    return rect(6, 36, size.width() - 12, size.height() - 42);
}

ConveyorSlots conveyorSlots(double width, double height)
{
    // Width 630 gives panes of 300, at 10 and 320. The outer slots start at −300 and 630, just out
    // of sight.
    const double pane = nonNegative((width - 30) / 2);
    const double paneHeight = height - 50;
    return ConveyorSlots{rect(10, 40, pane, paneHeight), rect(pane + 20, 40, pane, paneHeight),
                         rect(-pane, 40, pane, paneHeight), rect(width, 40, pane, paneHeight)};
}

std::vector<PeekTabGeometry> peekTabsGeometry(const std::vector<double>& textWidths)
{
    std::vector<PeekTabGeometry> tabs;
    double x = 10;
    for (std::size_t i = 0; i < textWidths.size(); ++i) {
        const bool first = i == 0;
        // Tabs after the first get 16 more for the close button. A text of 60 gives a first tab of
        // 84 with a label of 64, or a later tab of 100 with a label of 66.
        const double t = std::min(nonNegative(textWidths[i]) + (first ? 24 : 40), 180.0);
        PeekTabGeometry tab;
        tab.tab = rect(x, 6, t, 26);
        tab.label = rect(10, 5, t - (first ? 20 : 34), 16);
        if (!first)
            tab.close = rect(x + t - 22, 10, 18, 18);
        tabs.push_back(tab);
        x += t + 6;
    }
    return tabs;
}
