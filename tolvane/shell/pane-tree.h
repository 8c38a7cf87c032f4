#pragma once

#include <vector>

class PaneView;
class QSplitter;
class QWidget;

/// The tree of pane views inside a window's pane container: a single `PaneView`, or
/// split views (side by side or stacked, thin dividers) holding pane views and further
/// split views. Main thread.

/// A new split view with the thin divider: side by side when `vertical`, else stacked.
QSplitter* paneMakeSplit(bool vertical);

/// True when the split view places its views side by side.
bool paneSplitIsVertical(const QSplitter* split);

/// Puts `replacement` where `old` is: at `old`'s index in its split view, else alone in
/// `container`, filling it. `old` leaves its parent and belongs to the caller afterwards.
void paneReplace(QWidget* old, QWidget* replacement, QWidget* container);

/// Spreads a split view's dividers evenly over its width (side by side) or height.
void paneEqualize(QSplitter* split);

/// The pane views under `view` in tree order: left to right, top to bottom.
std::vector<PaneView*> paneWalk(QWidget* view);

/// Installs, once per process, the mouse-down tracker that makes the pane under every
/// left or right mouse press in a browser window the active pane. The press itself
/// goes on to its view unchanged.
void paneInstallTracker();

/// True once the tracker is installed.
bool paneTrackerInstalled();
