#include "tolvane/views/icon-card-view.h"

#include "tolvane/platform/ui/ui-style.h"

#include <QPainter>

namespace IconCardView {

void paint(QPainter& painter, const QRectF& frame)
{
    static const QColor s_fill = QColor::fromRgbF(0.962f, 0.962f, 0.962f);
    // A half-pixel line: a one-pixel cosmetic line at half the colour's strength, which
    // is drawn in a fraction of the time of a widened stroke.
    static const QColor s_border = [] {
        QColor color = uiSeparatorColor();
        color.setAlphaF(color.alphaF() / 2);
        return color;
    }();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(s_border, 0));
    painter.setBrush(s_fill);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    painter.restore();
}

} // namespace IconCardView
