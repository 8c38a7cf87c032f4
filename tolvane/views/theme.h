#pragma once

#include <QColor>
#include <QFont>
#include <optional>

/// The colours of every usage display and the fonts the list and column views share.
/// Each value is made once, on first use. Main thread.
namespace Theme {

/// The unfilled part of a usage bar: light grey.
const QColor& barBackground();
/// Usage up to 0.7.
const QColor& barNormal();
/// Usage above 0.7.
const QColor& barWarning();
/// Usage above 0.9.
const QColor& barDanger();

/// The colour of a used share `fraction`: danger above 0.9, warning above 0.7, else
/// normal; exactly 0.9 is a warning and exactly 0.7 normal.
const QColor& usageColor(double fraction);

/// The font of the list view's size column: the system font at 11 pixels, whose digits
/// all have one width.
const QFont& sizeFont();

/// The font of the list and column views' rows: the system font at 13 pixels.
const QFont& rowFont();

/// The font of favorites section titles in the list and column views: 11 pixels, semibold.
const QFont& sectionTitleFont();

/// The colour of a favorites section title: the section's hue at saturation 0.75 and
/// brightness 0.62, or the secondary label colour for a section without a hue.
QColor sectionTitleColor(std::optional<double> hue);

} // namespace Theme
