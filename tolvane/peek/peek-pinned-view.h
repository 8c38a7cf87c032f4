#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class FlippedView;
class LabVariant;
class QWidget;

/// The Favorites card's body at `width`: one section per favorites section (the recent
/// folders' too, when shown), each a header bar and the section's existing folders drawn
/// by `style`, or the hint "Empty — right-click a folder → Add to Favorites → " and its
/// title. Null when there are no favorites sections. While it builds the sections the
/// height cap is 300, and what it was before afterwards. Main thread; reads the
/// favorites file and every folder.
QWidget* peekPinnedView(int width, const LabVariant& style);

/// A section's header strip at `frame`: a card of radius 6 filled with `color` holding
/// "title  ·  count" (12 px bold).
FlippedView* labSectionHeader(const QString& title, std::size_t count, const QColor& color,
                              const QRect& frame);
