/*
 * Paints a used share as a coloured rounded fill over a full-width background, with the widget's
 * paint event handing its stored fraction to the static painting routine.
 */
#include "tolvane/views/space-bar-view.h"

#include "tolvane/views/theme.h"

#include <QPainter>

SpaceBarView::SpaceBarView(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SpaceBarView::sizeHint() const
{
    return {0, 8};
}

void SpaceBarView::paintBar(QPainter& painter, const QRectF& rect, double fraction)
{
    // The caller's painter gets its own pen, brush and hints back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::barBackground());
    painter.drawRoundedRect(rect, 3, 3);
    painter.setBrush(Theme::usageColor(fraction));
    // A 200 wide rectangle at 0.25 gets a fill 50 wide.
    painter.drawRoundedRect(QRectF(rect.x(), rect.y(), rect.width() * fraction, rect.height()), 3, 3);
    painter.restore();
}

void SpaceBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBar(painter, rect(), m_fraction);
}
