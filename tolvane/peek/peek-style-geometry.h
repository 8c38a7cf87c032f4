#pragma once

#include <QRectF>

#include <optional>
#include <vector>

/// The window-free geometry of the drill, stack and pane styles of Peek mode: where each
/// level, card, pane and tab goes, in the styles' top-left coordinates. Every size is kept
/// at zero or above, however deep the user opens: indents stop once a level would become
/// narrower than one tile column, shades stop at a light grey, and the card stack squeezes
/// the steps between its headers so that the top card keeps room for a row of tiles.
/// Pure functions; any thread.

/// The grey of the panel of nesting level `level` when each level darkens by `step`
/// (1 at level 0), never darker than `peekDeepestFill`.
double peekLevelFill(double step, int level);
/// The darkest panel grey, reached by the deepest levels.
inline constexpr double peekDeepestFill = 0.75;

/// The width one column of drill tiles needs (10 + the 134 pt tile pitch).
inline constexpr double peekDrillColumnWidth = 144;

/// One Drill Down level: its box's x and width, its shade and the height of its header.
struct DrillDownLevel {
    double x = 0;
    double width = 0;
    double fill = 1;
    double header = 0;
};
/// Level `level` of a Drill Down view `width` wide: indented 22 per level from x 5 and
/// 22 narrower each (`width` − 10 at level 0) until one more level would be narrower than a
/// tile column; shaded 0.035 per level; a 26 pt header from level 1 on.
DrillDownLevel drillDownLevel(double width, int level);

/// The column pitch and width of Columns Drill.
inline constexpr double columnsDrillPitch = 282;
inline constexpr double columnsDrillColumnWidth = 278;
/// Column `level` of a Columns Drill view `height` high.
QRectF columnsDrillColumn(int level, double height);
/// The width of a Columns Drill view built `minWidth` wide showing `levels` columns.
double columnsDrillWidth(double minWidth, int levels);

/// The pieces of one Rows Drill shelf `width` wide (in the shelf's own coordinates, the
/// shelf itself in the view's) and the strip of its `items` tiles.
struct RowsDrillShelf {
    QRectF card;
    QRectF label;
    QRectF scroll;
    double stripWidth = 0;
};
RowsDrillShelf rowsDrillShelf(double width, int items);
/// The height of a Rows Drill shelf and the gap below it.
inline constexpr double rowsDrillShelfHeight = 182;

/// One Row Expand grid `width` wide of `count` tiles, with the panel of the open tile
/// (index `open`) of height `panelHeight` below the open tile's row.
struct RowExpandGrid {
    int columns = 1;
    std::vector<QPointF> tiles;
    /// The horizontal centre of the open tile, the top of its panel (the card's top edge).
    double notchX = 0;
    double panelY = 0;
    double height = 10;
};
RowExpandGrid rowExpandGrid(double width, int count, std::optional<int> open, double panelHeight);
/// The width and x of the grid nested in a panel `width` wide: 12 in from each side until
/// that would leave less than a tile column, then as wide as the panel allows.
double rowExpandInnerWidth(double width);
double rowExpandInnerX(double width);
/// How far the notch stands above a panel's card: a 16 pt square turned by 45 degrees
/// about the middle of the card's top edge reaches 8·√2 above it.
inline constexpr int rowExpandNotch = 12;

/// The frames of the n + 1 cards of a Card Stack view of `width` × `height` with
/// `opened` folders open: card i at (14 + 18·i, 10 + 34·i) ending 10 above the bottom and
/// 14 + 18·i in from the right. When the stack gets so deep that the top card would be
/// lower than a header and a row of tiles (or narrower than a tile column), the steps
/// shrink evenly so it keeps that room; sizes never fall below zero.
std::vector<QRectF> cardStackFrames(double width, double height, int opened);
/// The top of the title in a card header of which `shown` points stay uncovered by the
/// card above it: 9, or less so that the 18-high title stays in sight in a squeezed stack.
double cardStackTitleY(double shown);
/// The height of a card's header, which leads back to its level.
inline constexpr double cardStackHeader = 34;
/// The tile area of a card (or Conveyor pane) of `size`: 6 in, 36 down, 6 above the bottom.
QRectF peekPaneScroll(QSizeF size);

/// The Conveyor slots in a view of `width` × `height`: two panes (`width` − 30) / 2 wide
/// at x 10 and 10 to the right of the first, 40 down, 10 above the bottom; the slot off
/// the left edge that the left pane slides to, and the one beyond the right edge that an
/// incoming pane starts in.
struct ConveyorSlots {
    QRectF left;
    QRectF right;
    QRectF gone;
    QRectF incoming;
};
ConveyorSlots conveyorSlots(double width, double height);

/// One tab of the Peek Tabs strip: the tab, its label inside it and, for every tab but the
/// first, its close button (in the strip's coordinates).
struct PeekTabGeometry {
    QRectF tab;
    QRectF label;
    std::optional<QRectF> close;
};
/// The tabs of names measuring `textWidths`, from x 10, 6 apart, at most 180 wide each.
std::vector<PeekTabGeometry> peekTabsGeometry(const std::vector<double>& textWidths);
