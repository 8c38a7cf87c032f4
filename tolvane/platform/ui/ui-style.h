#pragma once

#include <QColor>
#include <QFont>

/// The named system colours and the system font of the windows. Sizes are given in the
/// desktop's logical pixels (one pixel per point of the classic 72-dpi scale), so a
/// 26-pixel header holds an 11-pixel title as intended. Main thread.

/// The system font at `size` logical pixels and the given weight.
QFont uiSystemFont(double size, QFont::Weight weight = QFont::Normal);

/// Primary text: the palette's window text colour.
QColor uiLabelColor();
/// Secondary text: the window text colour at half strength.
QColor uiSecondaryLabelColor();
/// Tertiary text: the window text colour at a quarter strength.
QColor uiTertiaryLabelColor();
/// The colour of `hue` (its fraction of a turn: 1.25 is 0.25) at the given saturation
/// and brightness, opaque.
QColor uiHueColor(double hue, double saturation, double brightness);
/// The accent colour of selections and the active pane: the palette's highlight.
QColor uiAccentColor();
/// The accent colour with the given alpha (0 to 1).
QColor uiAccentColor(double alpha);
/// The system red of destructive controls.
QColor uiSystemRed();
/// The named system colours of the cables.
QColor uiSystemBlue();
QColor uiSystemIndigo();
QColor uiSystemPurple();
QColor uiSystemPink();
QColor uiSystemOrange();
/// Thin lines between areas (dividers, borders).
QColor uiSeparatorColor();
