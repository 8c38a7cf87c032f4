#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

/// A select-one row of image or text segments, as a compact control (the view-mode switch
/// of a pane header, the Peek style bar). Exactly one segment is selected once one has
/// been chosen. Main thread.
class SegmentedControl final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SegmentedControl)

public:
    /// One segment per image, in order; none selected.
    explicit SegmentedControl(const QList<QIcon>& images, QWidget* parent = nullptr);
    /// One segment per label, in order, each as wide as its label in `font` needs; none selected.
    SegmentedControl(const QStringList& labels, const QFont& font, QWidget* parent = nullptr);

    /// The label of a text segment (empty for image segments).
    QString segmentLabel(int index) const;
    /// The rectangle of a segment in the control's coordinates.
    QRectF segmentRect(int index) const;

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
    int segmentAt(const QPoint& point) const;

    QList<QIcon> m_images;
    QStringList m_labels;
    QList<double> m_lefts; // each segment's left edge, then the right edge of the last
    QList<QString> m_tips;
    int m_selected = -1;
};
