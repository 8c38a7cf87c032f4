/*
 * Splits a text into finished line strings with a text layout, then paints such strings without
 * laying them out again. The list passes from the first function to the second through the caller,
 * who should use the same font for both so that the measured widths hold.
 */
#include "tolvane/platform/ui/ui-wrapped-text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

QStringList uiWrappedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || maxLines <= 0 || width <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width settles how much text this line takes, and so where the next one starts.
        line.setLineWidth(width);
        // With `maxLines` 1 this already holds on the first pass, and the whole text is shortened
        // to one line.
        if (lines.size() + 1 == maxLines) {
            // The last line takes the rest of the text, cut where it does not fit.
            lines << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void uiDrawWrapped(QPainter& painter, const QRectF& rect, const QStringList& lines, const QFont& font,
                   Qt::Alignment alignment)
{
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    double top = rect.top();
    for (const QString& line : lines) {
        // Only the horizontal part of `alignment` is kept, since `top` already places the line.
        painter.drawText(QRectF(rect.left(), top, rect.width(), metrics.height()),
                         static_cast<int>((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop), line);
        top += metrics.height();
    }
}
