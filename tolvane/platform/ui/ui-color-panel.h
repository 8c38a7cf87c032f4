#pragma once

class QColorDialog;

/// The shared colour panel: one non-modal colour dialog for the whole process, without
/// buttons, that reports every change of its colour (`currentColorChanged`) while the
/// user picks and stays open until the user closes it. Main thread.

/// The panel, made hidden on first use; it lives until the application ends.
QColorDialog* uiColorPanel();

/// True once the panel has been made.
bool uiColorPanelExists();
