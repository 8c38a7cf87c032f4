#pragma once

#include <QWidget>

class QPainter;

/// A thin horizontal bar filled to the used share of a drive, coloured by how full it is.
/// Main thread.
class SpaceBarView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpaceBarView)

public:
    explicit SpaceBarView(QWidget* parent = nullptr);

    /// The used share from 0 to 1; 0 when made. Setting it does not repaint: whoever sets
    /// it calls `update()`.
    double fraction() const { return m_fraction; }
    void setFraction(double fraction) { m_fraction = fraction; }

    /// No width of its own; 8 pixels high.
    QSize sizeHint() const override;

    /// Draws a bar into `rect`: the whole rectangle rounded by 3 in the bar background,
    /// then its left `fraction` in the usage colour of `fraction`, used as given. List
    /// cells draw their bars with it too.
    static void paintBar(QPainter& painter, const QRectF& rect, double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
};
