#include "tolvane/peek/peek-transition.h"

#include "tolvane/platform/ui/ui-animation.h"
#include "tolvane/platform/ui/ui-discard.h"

#include <QAbstractAnimation>
#include <QParallelAnimationGroup>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

double s_lastGrabMs = 0;

/// The old look of a transition drawn over the view while `progress` goes from 0 to 1:
/// fading out in place, or pushed out sideways while the view's live new pieces slide in
/// beside it (they move under the overlay, which lets the mouse through).
class TransitionOverlay final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TransitionOverlay)
    Q_PROPERTY(double progress READ progress WRITE setProgress)

public:
    TransitionOverlay(QWidget* view, const QRect& area, PeekTransitionKind kind, QPixmap before)
        : QWidget(view), m_kind(kind), m_before(std::move(before))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(area);
        raise();
        show();
    }
    ~TransitionOverlay() override { finish(); }

    double progress() const { return m_progress; }
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }

    /// The pieces sliding in and where they end, and the animation that moves them.
    std::vector<std::pair<QPointer<QWidget>, QPoint>> pieces;
    QPointer<QAbstractAnimation> motion;

    /// Ends the transition at once: the pieces stand where they end.
    void finish()
    {
        if (motion)
            motion->stop();
        for (const auto& [piece, to] : pieces)
            if (piece)
                piece->move(to);
        pieces.clear();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_kind == PeekTransitionKind::fade) {
            // The live view shows through as the old picture fades.
            painter.setOpacity(1.0 - m_progress);
            painter.drawPixmap(0, 0, m_before);
            return;
        }
        const int shift = static_cast<int>(m_progress * width());
        painter.drawPixmap(m_kind == PeekTransitionKind::pushFromRight ? -shift : shift, 0, m_before);
    }

private:
    PeekTransitionKind m_kind;
    QPixmap m_before;
    double m_progress = 0;
};

QByteArray overlayName(const QByteArray& key)
{
    return QByteArrayLiteral("peekTransition:") + key;
}

} // namespace

void peekTransition(QWidget* view, const QByteArray& key, PeekTransitionKind kind, double seconds,
                    const QEasingCurve& curve, const std::function<void()>& change)
{
    if (view == nullptr)
        return;
    const QString name = QString::fromLatin1(overlayName(key));
    // The previous transition under this key ends now: its overlay goes before the grab.
    for (auto* old : view->findChildren<TransitionOverlay*>(name, Qt::FindDirectChildrenOnly)) {
        old->finish();
        uiDiscard(old);
    }

    const QRect area = view->isVisible() ? view->visibleRegion().boundingRect() : QRect();
    if (uiAnim::scaledMs(seconds) == 0 || area.isEmpty()) {
        change();
        return;
    }
    // The picture is taken from the window, so it holds what shows through the view (the
    // card behind it) and covers the overlay whole. Only the old look is a picture: the new
    // one is the live view, so nothing new is painted twice and thumbnails keep arriving.
    QWidget* window = view->window();
    const QRect inWindow(view->mapTo(window, area.topLeft()), area.size());
    QElapsedTimer clock;
    clock.start();
    QPixmap before = window->grab(inWindow);
    s_lastGrabMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QPointer<QWidget> live(view);
    change();
    if (!live)
        return;

    auto* overlay = new TransitionOverlay(view, area, kind, std::move(before));
    overlay->setObjectName(name);
    std::vector<uiAnim::Step> steps{uiAnim::Step{overlay, "progress", 1.0, 0.0}};
    if (kind != PeekTransitionKind::fade) {
        const int dx = kind == PeekTransitionKind::pushFromLeft ? -area.width() : area.width();
        for (QWidget* piece : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (piece == overlay || piece->isHidden() || qobject_cast<TransitionOverlay*>(piece))
                continue;
            const QPoint to = piece->pos();
            piece->move(to + QPoint(dx, 0));
            overlay->pieces.emplace_back(piece, to);
            steps.push_back(uiAnim::Step{piece, "pos", to});
        }
    }
    // Finished in its destructor too: an overlay discarded early leaves the pieces in place.
    overlay->motion = uiAnim::run(
        steps, seconds, curve, [overlay = QPointer<QWidget>(overlay)] { uiDiscard(overlay); }, overlay);
}

double peekTransitionLastGrabMs()
{
    return s_lastGrabMs;
}

#include "peek-transition.moc"
