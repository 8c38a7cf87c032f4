#pragma once

#include "tolvane/shell/tolvane-window.h"

#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <optional>

class QAbstractAnimation;
class QPainter;

/// The cables of a window, drawn as sagging curves from jack to jack over the sidebar
/// and the panes. Clicks pass through it to the views below. It is invisible most of the
/// time: it fades in after every change of the cables, while the pointer rests on a
/// cabled jack and while a cable is being dragged, and fades out again. Its opacity is a
/// painted property; only the parts that hold cables are ever repainted. Main thread.
class CableOverlay final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CableOverlay)
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)

public:
    /// An overlay for the top-level window `owner`, covering `parent` and following its size.
    CableOverlay(TolvaneWindow* owner, QWidget* parent);

    /// The centre of the jack of `pane` in the overlay's coordinates; none when the
    /// owner is gone or no pane view of it shows the pane.
    std::optional<QPointF> jack(const TolvaneWindow* pane) const;

    /// The opacity of everything drawn, 0 to 1.
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    /// Animates the opacity to `target` over `seconds` (ease-out); replaces a running fade.
    void animateAlpha(double target, double seconds);
    /// Fades out over 0.45 s after `seconds`, replacing a pending fade-out.
    void scheduleFade(double seconds);
    /// Forgets the pending fade-out.
    void cancelFade();
    bool fadePending() const { return m_fadeWork.isActive(); }
    /// Cancels the pending fade, fades in over 0.18 s and, when `stayFor` is given, fades
    /// out again after it.
    void showCables(std::optional<double> stayFor);

    /// The cable being dragged, from the jack of `host` to `point`; redraws only where the
    /// dragged cable was and is.
    void setDrag(TolvaneWindow* host, QPointF point);
    void clearDrag();
    bool dragging() const { return m_dragHost.lock() != nullptr; }

    /// Marks the cables for repainting, and wherever they were drawn before.
    void redraw();
    /// Follows the moves and resizes of these views and of their jacks, where the cables end.
    void watch(const std::vector<PaneView*>& views);

    /// The area a cable from `a` to `b` may paint, arrow, dots and shadow included: a
    /// strip along the curve.
    static QRegion cableRegion(QPointF a, QPointF b);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Where the cables between panes and the dragged cable paint.
    QRegion cablesRegion() const;
    QRegion dragRegion() const;

    std::weak_ptr<TolvaneWindow> m_owner;
    std::weak_ptr<TolvaneWindow> m_dragHost;
    QPointF m_dragPoint;
    QTimer m_fadeWork;
    QPointer<QAbstractAnimation> m_fade;
    double m_fadeTarget = 0;
    qreal m_alpha = 0;
    /// Where cables may still be on screen: what paints drew, less what later paints
    /// cleared, so that a change also clears it.
    QRegion m_painted;
};

/// Draws one cable from `a` to `b` in `color`, in y-down coordinates: a cubic curve whose
/// ends hang down by 0.35 × the distance + 24, with its shadow, an arrowhead at the
/// middle when `arrow`, and a dot at each end.
void cableDraw(QPainter& painter, QPointF a, QPointF b, const QColor& color, bool arrow);
