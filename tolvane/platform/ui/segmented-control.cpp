/*
 * Lays out, paints and hit-tests a row of segments from one list of edges. The constructors fill
 * `m_lefts` with one entry more than there are segments, and the size hint, painting, hit test and
 * tool tips take their geometry from it. A left press goes through the hit test to the selection
 * and then to `activated`, while a selection made in code ends with a repaint.
 */
#include "tolvane/platform/ui/segmented-control.h"

#include "tolvane/platform/ui/ui-style.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int kSegmentWidth = 26;
constexpr int kHeight = 20;
constexpr int kIconSize = 14;
constexpr double kRadius = 5.0;
constexpr int kTextPadding = 16;

} // namespace

SegmentedControl::SegmentedControl(const QList<QIcon>& images, QWidget* parent)
    : QWidget(parent), m_images(images), m_tips(images.size())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // Runs one step past the last segment to store the right end: three images give 0.5, 26.5,
    // 52.5 and 78.5. The half pixel lets a one-pixel outline fill whole pixels.
    for (int i = 0; i <= segmentCount(); ++i)
        m_lefts.push_back(0.5 + i * kSegmentWidth);
}

// The icon list holds null icons here, because `segmentCount` counts `m_images` for text segments
// too.
SegmentedControl::SegmentedControl(const QStringList& labels, const QFont& font, QWidget* parent)
    : QWidget(parent), m_images(labels.size()), m_labels(labels), m_tips(labels.size())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // Painting draws with the widget's font, so it has to be the one measured below.
    setFont(font);
    const QFontMetricsF metrics(font);
    double x = 0.5;
    for (const QString& label : labels) {
        m_lefts.push_back(x);
        // Rounding up keeps the edges on half pixels: an advance of 30.2 makes a segment 31 + 16 =
        // 47 wide.
        x += std::ceil(metrics.horizontalAdvance(label)) + kTextPadding;
    }
    m_lefts.push_back(x);
}

QString SegmentedControl::segmentLabel(int index) const
{
    return index >= 0 && index < m_labels.size() ? m_labels[index] : QString();
}

void SegmentedControl::setSelectedSegment(int index)
{
    const int next = index >= 0 && index < segmentCount() ? index : -1;
    if (next == m_selected)
        return;
    m_selected = next;
    update();
}

void SegmentedControl::setSegmentToolTip(int index, const QString& tip)
{
    if (index >= 0 && index < segmentCount())
        m_tips[index] = tip;
}

QSize SegmentedControl::sizeHint() const
{
    // A last edge at 78.5 gives 79 + 1 = 80, enough for the outer half of the outline.
    return QSize(static_cast<int>(std::ceil(m_lefts.back())) + 1, kHeight);
}

// The index is not checked: it must lie from 0 to `segmentCount() - 1`, and the extra last edge
// makes `index + 1` valid.
QRectF SegmentedControl::segmentRect(int index) const
{
    return QRectF(m_lefts[index], 0.5, m_lefts[index + 1] - m_lefts[index], kHeight - 1);
}

int SegmentedControl::segmentAt(const QPoint& point) const
{
    for (int i = 0; i < segmentCount(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return -1;
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outline(0.5, 0.5, m_lefts.back() - 0.5, kHeight - 1);
    QPainterPath shape;
    shape.addRoundedRect(outline, kRadius, kRadius);

    p.fillPath(shape, palette().color(QPalette::Base));
    if (m_selected >= 0) {
        p.save();
        p.setClipPath(shape);
        p.fillRect(segmentRect(m_selected), uiAccentColor(0.22));
        // Dropping the clip before the outline is stroked keeps the outer half of its line.
        p.restore();
    }
    p.setPen(QPen(uiSeparatorColor().darker(130), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    for (int i = 1; i < segmentCount(); ++i) {
        const double x = segmentRect(i).left();
        p.drawLine(QPointF(x, outline.top() + 3), QPointF(x, outline.bottom() - 3));
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int i = 0; i < m_labels.size(); ++i)
        p.drawText(segmentRect(i), Qt::AlignCenter, m_labels[i]);
    for (int i = 0; m_labels.isEmpty() && i < segmentCount(); ++i) {
        const QRectF cell = segmentRect(i);
        const QRect iconRect(qRound(cell.center().x() - kIconSize / 2.0),
                             qRound(cell.center().y() - kIconSize / 2.0), kIconSize, kIconSize);
        m_images[i].paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled,
                          i == m_selected ? QIcon::On : QIcon::Off);
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = segmentAt(event->position().toPoint());
    if (index < 0)
        return;
    // The selection changes before the signal, so a slot already reads the new segment. Pressing
    // the selected segment again skips the repaint but still sends `activated`.
    setSelectedSegment(index);
    Q_EMIT activated(index);
}

bool SegmentedControl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = segmentAt(help->pos());
        if (index >= 0 && !m_tips[index].isEmpty())
            QToolTip::showText(help->globalPos(), m_tips[index], this, segmentRect(index).toRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
