#pragma once

#include <QPointF>
#include <QRectF>

/// Geometry given with y growing upwards (origin at the bottom left) and Qt's, with y
/// growing downwards, within a space `height` high. The conversion is its own inverse:
/// it turns either form into the other. Every y-up rule of the window side goes through
/// these two, so that top and bottom are never swapped by a literal copy.
inline QPointF uiFlipped(QPointF point, double height)
{
    return {point.x(), height - point.y()};
}

inline QRectF uiFlipped(const QRectF& rect, double height)
{
    return {rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height()};
}
