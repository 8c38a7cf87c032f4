#pragma once

#include <QColor>
#include <QIcon>
#include <string_view>

/// Named symbol images ("chevron.left", "square.grid.2x2", …) for buttons, toolbars and
/// segmented controls. Main thread.

/// The icon for a symbol name: the icon theme's counterpart when the theme has one that
/// renders, else the program's own drawing of the symbol. Never empty: an unknown name
/// gives a plain rounded square.
QIcon symbolImage(std::string_view name);

/// The symbol drawn in `tint` (the program's own drawing, so the colour is exact).
QIcon symbolImage(std::string_view name, const QColor& tint);

/// True when `icon` paints at least one pixel at `size`. A theme can list an SVG icon that
/// comes out empty when the SVG image plugin is missing.
bool symbolIconPaints(const QIcon& icon, const QSize& size = QSize(16, 16));

/// True when the program has a drawing of its own for the symbol name.
bool symbolImageIsKnown(std::string_view name);
