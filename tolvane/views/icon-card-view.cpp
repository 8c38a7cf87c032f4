#include "tolvane/views/icon-card-view.h"

#include "tolvane/platform/ui/ui-style.h"

#include <QPainter>
#include <QPainterPath>

namespace IconCardView {

void paint(QPainter& painter, const QRectF& frame)
{
    static const QColor s_fill = QColor::fromRgbF(0.962f, 0.962f, 0.962f);
    static const QColor s_border = uiSeparatorColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is drawn on the rectangle's edge, half inside, as a layer border is.
    QPainterPath path;
    path.addRoundedRect(frame.adjusted(0.25, 0.25, -0.25, -0.25), 20, 20);
    painter.fillPath(path, s_fill);
    painter.setPen(QPen(s_border, 0.5));
    painter.drawPath(path);
    painter.restore();
}

} // namespace IconCardView
