#pragma once

#include "tolvane/platform/ui/ui-animation.h"

#include <QRect>
#include <functional>
#include <vector>

class FlippedView;
class QWidget;

/// The shared timing of the Peek views: one animation helper with the (0.16, 1, 0.3, 1)
/// curve, the staggered pour-in, the slow-motion switch and the cap on the height of
/// full-height style views. Main thread.

/// True when the process was started with "--slow" (read once): every Peek duration and
/// pour delay is then six times as long.
bool labSlow();
/// For tests: sets the slow-motion switch in place of the launch arguments.
void labSetSlow(bool slow);
/// `seconds`, six times as long with "--slow". Give it to every Peek animation and
/// transition that does not go through labAnimate.
double labDuration(double seconds);

/// Animates the steps together over `labDuration(seconds)` with the Peek curve and calls
/// `done` (when given) afterwards if `guard` (when given) still lives. Set state before,
/// never in `done`: an animation whose target dies never completes. With the tests' time
/// scale 0 the values are set and `done` runs before this returns.
void labAnimate(double seconds, const std::vector<uiAnim::Step>& steps, std::function<void()> done = {},
                QObject* guard = nullptr);
/// The step that moves `view` to `frame` (its "geometry").
uiAnim::Step labFrameStep(QWidget* view, const QRect& frame);
/// The step that fades `view` to `alpha`.
uiAnim::Step labAlphaStep(FlippedView* view, double alpha);

/// The wait before the view at `index` of a pour starts: min(index, 24) × 0.012 s, six
/// times as long with "--slow" (so the 25th and later start together, at most 0.288 s in).
double peekPourDelay(std::size_t index);

/// Pours `views` in from `from` (in their parent's coordinates): each is moved to a frame
/// of its size centred on `from`'s centre and made transparent, then after its pour
/// delay flies to where it was and fades in over 0.42 s. A view discarded meanwhile is
/// skipped. Views that are not FlippedViews only move.
void peekPour(const std::vector<QWidget*>& views, const QRect& from);

/// The cap on the height of style views that fill the visible Peek area: the largest
/// finite value at first; the mode view sets 460 for the folder card and 300 while it
/// builds the favorites sections.
double labVisibleHeightCap();
void labSetVisibleHeightCap(double cap);

/// The floor height of a full-height style view: min(cap, v), v being the height of the
/// viewport of the nearest scroll area around `view` when above 100, else 740 (also
/// when there is none). Compute it anew at every layout.
double labFloorHeight(const QWidget* view);
