/*
 * Paints one line of text, shortened to the current width at paint time, while the stored text
 * stays whole. A new text or font makes the layout ask for the size again; a new colour or elide
 * mode only repaints.
 */
#include "tolvane/platform/ui/ui-label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

UiLabel::UiLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    m_color = palette().color(QPalette::WindowText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void UiLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void UiLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elide = mode;
    update();
}

void UiLabel::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize UiLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A text 100 pixels wide asks for 102, so it is not cut at its preferred width.
    return QSize(metrics.horizontalAdvance(m_text) + 2, metrics.height());
}

QSize UiLabel::minimumSizeHint() const
{
    // Any width will do: what does not fit is cut with an ellipsis.
    return QSize(0, QFontMetrics(font()).height());
}

void UiLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color);
    const QFontMetrics metrics(font());
    const QString shown = metrics.elidedText(m_text, m_elide, width());
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

void UiLabel::changeEvent(QEvent* event)
{
    // Both size hints are measured with the font, so the layout must query them again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
