/*
 * Draws text by working out its lines anew at each paint, from the current text, font and width.
 * The setters store a value and ask for a repaint, leaving the frame as it is, so they may be
 * called in any order.
 */
#include "tolvane/peek/peek-label.h"

#include "tolvane/platform/ui/ui-style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

PeekLabel::PeekLabel(const QString& text, const QRect& frame, QWidget* parent)
    : FlippedView(frame, parent), m_text(text), m_font(uiSystemFont(12)), m_color(uiLabelColor())
{
}

void PeekLabel::setText(const QString& text)
{
    m_text = text;
    update();
}

void PeekLabel::setTextFont(const QFont& font)
{
    m_font = font;
    update();
}

void PeekLabel::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

void PeekLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void PeekLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elide = mode;
    update();
}

void PeekLabel::setMaxLines(int lines)
{
    // At 0 or below, the test for the last line in `shownLines` would never match and the text
    // would wrap without a limit.
    m_maxLines = std::max(1, lines);
    update();
}

QStringList PeekLabel::shownLines() const
{
    const QFontMetricsF metrics(m_font);
    const double width = this->width();
    if (m_maxLines == 1)
        return {metrics.elidedText(m_text, m_elide, width)};

    QStringList lines;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where the line breaks, so it is set before the line's length is read.
        line.setLineWidth(width);
        // With `m_maxLines` 2, this holds once one line is stored.
        if (lines.size() + 1 == m_maxLines) {
            // The last line that shows takes the rest of the text, truncated at its tail.
            lines.push_back(
                metrics.elidedText(m_text.mid(line.textStart()).trimmed(), Qt::ElideRight, width));
            break;
        }
        // Trimming drops the space at which the line was broken, which could shift centred or
        // right-aligned text.
        lines.push_back(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void PeekLabel::paintContent(QPainter& painter)
{
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QFontMetricsF metrics(m_font);
    const double lineHeight = metrics.height();
    double y = 0;
    // Vertical flags are dropped: `y` alone places each line.
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString& line : shownLines()) {
        painter.drawText(QRectF(0, y, width(), lineHeight), static_cast<int>(horizontal | Qt::AlignTop),
                         line);
        y += lineHeight;
    }
}

PeekLabel* peekLabel(QWidget* parent, const QRect& frame, const QString& text, const QFont& font,
                     const QColor& color, Qt::Alignment alignment)
{
    auto* label = new PeekLabel(text, frame, parent);
    label->setTextFont(font);
    label->setTextColor(color);
    label->setAlignment(alignment);
    return label;
}
