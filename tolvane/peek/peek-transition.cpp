#include "tolvane/peek/peek-transition.h"

#include "tolvane/platform/ui/ui-animation.h"
#include "tolvane/platform/ui/ui-discard.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

double s_lastGrabMs = 0;

/// The pictures of a transition drawn over the view while `progress` goes from 0 to 1.
class TransitionOverlay final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TransitionOverlay)
    Q_PROPERTY(double progress READ progress WRITE setProgress)

public:
    TransitionOverlay(QWidget* view, const QRect& area, PeekTransitionKind kind, QPixmap before,
                      QPixmap after)
        : QWidget(view), m_kind(kind), m_before(std::move(before)), m_after(std::move(after))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(area);
        raise();
        show();
    }

    double progress() const { return m_progress; }
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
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
        const int w = width();
        const int shift = static_cast<int>(m_progress * w);
        const int sign = m_kind == PeekTransitionKind::pushFromRight ? -1 : 1;
        painter.drawPixmap(sign * shift, 0, m_before);
        painter.drawPixmap(sign * (shift - w), 0, m_after);
    }

private:
    PeekTransitionKind m_kind;
    QPixmap m_before;
    QPixmap m_after;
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
    for (QWidget* old : view->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
        uiDiscard(old);

    const QRect area = view->isVisible() ? view->visibleRegion().boundingRect() : QRect();
    if (uiAnim::scaledMs(seconds) == 0 || area.isEmpty()) {
        change();
        return;
    }
    // The pictures are taken from the window, so they hold what shows through the view
    // (the card behind it) and cover the overlay whole.
    QWidget* window = view->window();
    const QRect inWindow(view->mapTo(window, area.topLeft()), area.size());
    QElapsedTimer clock;
    clock.start();
    QPixmap before = window->grab(inWindow);
    double grabMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QPointer<QWidget> live(view);
    change();
    if (!live)
        return;
    QPixmap after;
    if (kind != PeekTransitionKind::fade) {
        clock.restart();
        after = window->grab(inWindow);
        grabMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    s_lastGrabMs = grabMs;

    auto* overlay = new TransitionOverlay(view, area, kind, std::move(before), std::move(after));
    overlay->setObjectName(name);
    uiAnim::run(
        {uiAnim::Step{overlay, "progress", 1.0, 0.0}}, seconds, curve,
        [overlay = QPointer<QWidget>(overlay)] { uiDiscard(overlay); }, overlay);
}

double peekTransitionLastGrabMs()
{
    return s_lastGrabMs;
}

#include "peek-transition.moc"
