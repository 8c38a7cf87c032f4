#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

/// The look of a Peek view's own area: a rounded fill with a thin border, drawn behind
/// its children. The default look draws nothing.
struct LabLook {
    double radius = 0;
    QColor fill; ///< invalid: no fill
    double borderWidth = 0;
    QColor borderColor;

    bool operator==(const LabLook&) const = default;
};

/// The base of every Peek view: a widget whose origin is its top-left corner (as every
/// widget here is), with a card look of its own and an opacity that also fades its Peek
/// children. `alpha` is a property, so animations can fade a view ("alpha") while they
/// move it ("geometry"). Subclasses draw in `paintContent`, after the look, with the
/// painter's opacity already set. Main thread.
class FlippedView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlippedView)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)

public:
    explicit FlippedView(QWidget* parent = nullptr);
    /// A view with the frame `frame` in its parent's coordinates.
    explicit FlippedView(const QRect& frame, QWidget* parent = nullptr);

    const LabLook& look() const { return m_look; }
    void setLook(const LabLook& look);

    /// The view's own opacity, 0 to 1 (1 at first).
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    /// The opacity it is drawn with: its own times that of every Peek view above it.
    double effectiveAlpha() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    /// Draws the view's content; nothing by default.
    virtual void paintContent(QPainter& painter);

private:
    LabLook m_look;
    double m_alpha = 1.0;
};
