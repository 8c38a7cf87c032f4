#pragma once

#include "tolvane/core/menu-model.h"

#include <QIcon>

class QMenu;

/// Menus on screen made from menu models. Main thread.

/// Empties `menu` and fills it with the entries of `model`, in order: separators,
/// submenus, check marks, colour swatches. Picking an entry runs its action. Titles are
/// shown as they are (an "&" is no mnemonic).
void menuFillWidget(QMenu* menu, const MenuModel& model);

/// A new menu showing `model`; the caller owns it.
QMenu* menuWidget(const MenuModel& model, QWidget* parent = nullptr);

/// The colour swatch of a palette entry: a 12 × 12 oval filled with the colour of `hue`
/// at saturation 0.65 and brightness 0.85.
QIcon menuSwatch(double hue);
