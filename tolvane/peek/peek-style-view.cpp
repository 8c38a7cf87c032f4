#include "tolvane/peek/peek-style-view.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/platform/ui/ui-animation.h"
#include "tolvane/platform/ui/ui-discard.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

PeekStyleView::PeekStyleView(const QRect& frame, QWidget* parent) : FlippedView(frame, parent)
{
    m_clock.start();
}

PeekStyleView::~PeekStyleView() = default;

bool PeekStyleView::isMoving(const QWidget* widget) const
{
    const qint64 now = m_clock.elapsed();
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget())
        for (const Motion& motion : m_moving)
            if (motion.widget == w && motion.untilMs > now)
                return true;
    return false;
}

void PeekStyleView::showEvent(QShowEvent* event)
{
    FlippedView::showEvent(event);
    // Shown again where it already was (a pane shown again) needs nothing.
    if (window() == m_enteredWindow)
        return;
    m_enteredWindow = window();
    enteredWindow();
}

QScrollArea* PeekStyleView::enclosingScrollArea() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

void PeekStyleView::discardContents()
{
    uiDiscardChildren(this);
    m_moving.clear();
}

void PeekStyleView::markMoving(QWidget* widget, double seconds)
{
    const qint64 now = m_clock.elapsed();
    std::erase_if(m_moving, [now](const Motion& motion) { return !motion.widget || motion.untilMs <= now; });
    const int ms = uiAnim::scaledMs(labDuration(seconds));
    if (widget && ms > 0)
        m_moving.push_back(Motion{widget, now + ms});
}

void PeekStyleView::slideIn(FlippedView* view, QPoint offset, bool fade, double seconds,
                            std::function<void()> done)
{
    if (!view)
        return;
    const QRect place = view->geometry();
    view->setGeometry(place.translated(offset));
    std::vector<uiAnim::Step> steps{labFrameStep(view, place)};
    if (fade) {
        view->setAlpha(0);
        steps.push_back(labAlphaStep(view, 1));
    }
    markMoving(view, seconds);
    labAnimate(seconds, steps, std::move(done), this);
}

void PeekStyleView::bringIn(FlippedView* view, QPoint offset, double seconds)
{
    if (!view || !view->parentWidget())
        return;
    const QRect place(view->parentWidget()->mapTo(this, view->pos()), view->size());
    slideIn(view, offset, true, seconds);
    scrollIntoView(place);
}

void PeekStyleView::slide(const std::vector<Slide>& slides, double seconds, std::function<void()> done)
{
    std::vector<uiAnim::Step> steps;
    for (const Slide& piece : slides) {
        if (!piece.widget)
            continue;
        steps.push_back(labFrameStep(piece.widget, piece.to));
        if (auto* view = qobject_cast<FlippedView*>(piece.widget.data()); view && piece.fadeOut)
            steps.push_back(labAlphaStep(view, 0));
        markMoving(piece.widget, seconds);
    }
    labAnimate(seconds, steps, std::move(done), this);
}

void PeekStyleView::scrollIntoView(const QRect& rect)
{
    // The cards around this view fit themselves to its new size when its resize reaches
    // them; scroll once the document has its new extent.
    const QPointer<PeekStyleView> self(this);
    uiAnim::after(0, this, [self, rect] {
        QScrollArea* area = self->enclosingScrollArea();
        if (!area || !area->widget() || !area->widget()->isAncestorOf(self))
            return;
        const QRect inDocument(self->mapTo(area->widget(), rect.topLeft()), rect.size());
        // The far corner first, then the near one: a rectangle larger than the visible
        // area shows from its top left, as far as it fits. The far corner is taken just
        // past the last pixel, since the area counts a point on its far edge as shown.
        area->ensureVisible(inDocument.right() + 1, inDocument.bottom() + 1, 0, 0);
        area->ensureVisible(inDocument.left(), inDocument.top(), 0, 0);
    });
}

QString peekLevelTitle(const QString& name, std::size_t count, const QString& separator)
{
    return name + separator + QString::number(count) + QStringLiteral(" items");
}

QScrollArea* peekTileScroll(QWidget* parent, const QRect& frame, QWidget* document,
                            Qt::Orientation orientation)
{
    auto* area = new QScrollArea(parent);
    area->setGeometry(frame);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    // Transparent: the card's own fill shows through.
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    const bool horizontal = orientation == Qt::Horizontal;
    area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // A thin bar over the edge of the tiles, as the plates' overlay scrollers are: a
    // full-size bar would cover the captions of a 148-high shelf.
    area->horizontalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:horizontal { height: 6px; background: transparent; margin: 0 8px; }"
        "QScrollBar::handle:horizontal { background: rgba(0, 0, 0, 64); border-radius: 3px; min-width: 40px; "
        "}"
        "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page "
        "{ width: 0; height: 0; background: transparent; }"));
    area->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 8px 0; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 64); border-radius: 3px; min-height: 40px; }"
        "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page "
        "{ width: 0; height: 0; background: transparent; }"));
    area->setWidget(document);
    // setWidget makes the document paint its own background; the card's fill shows instead.
    document->setAutoFillBackground(false);
    return area;
}
