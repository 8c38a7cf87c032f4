#pragma once

#include <QColor>
#include <string>

class FlippedView;
struct LabLook;

/// The card look: corners of `radius`, filled with `fill`, a 0.5 border of the separator
/// colour. Peek cards use 20, section headers 6, plates 0.22 × side.
void labCard(FlippedView* view, double radius, const QColor& fill);
/// The look `labCard` gives, for views that draw a card over part of their area only.
LabLook labCardLook(double radius, const QColor& fill);

/// Marks a tile as the selected one: corners of 16, a 2.5 border of the accent colour,
/// filled with the accent colour at 0.08.
void peekRing(FlippedView* view);

/// The colour of hue `hue` (0 to 1) at saturation `saturation` and brightness `brightness`.
QColor labHueColor(double hue, double saturation, double brightness);

/// The plate fill of a group title: the hue of the kind group of that title, else of the
/// favorites section of that title (the hues the last favorites build assigned), at
/// saturation 0.18 and brightness 0.98; light grey (white 0.92) for any other title.
/// Main thread.
QColor labGroupColor(const std::string& group);

/// Grey `white` (0 to 1), opaque.
QColor labWhite(double white);
