#pragma once

class QPainter;
class QRectF;

/// The rounded background of one card of the icon view: corner radius 20, filled with
/// white at 0.962, a 0.5 border in the separator colour. Both colours are fixed when
/// first used and do not follow a later change of the palette. Main thread.
namespace IconCardView {

/// Paints the background into `frame`.
void paint(QPainter& painter, const QRectF& frame);

} // namespace IconCardView
