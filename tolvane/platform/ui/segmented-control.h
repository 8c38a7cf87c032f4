#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

/// A select-one row of image segments, as a compact control (the view-mode switch of a
/// pane header). Exactly one segment is selected once one has been chosen. Main thread.
class SegmentedControl final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SegmentedControl)

public:
    /// One segment per image, in order; none selected.
    explicit SegmentedControl(const QList<QIcon>& images, QWidget* parent = nullptr);

    int segmentCount() const { return static_cast<int>(m_images.size()); }
    /// The selected segment, or -1.
    int selectedSegment() const { return m_selected; }
    /// Selects a segment without sending `activated`; an index outside the segments
    /// selects none.
    void setSelectedSegment(int index);
    /// The tool tip of one segment.
    void setSegmentToolTip(int index, const QString& tip);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    /// The user chose segment `index` (it is selected already).
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF segmentRect(int index) const;
    int segmentAt(const QPoint& point) const;

    QList<QIcon> m_images;
    QList<QString> m_tips;
    int m_selected = -1;
};
