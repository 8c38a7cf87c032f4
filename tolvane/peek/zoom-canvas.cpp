/*
 * Springs a clicked folder plate open into a panel above the tile grid, and shrinks it back again.
 * A tile's click leads to open(), which lays a shade and a panel over the visible area; the
 * shade's click and the panel's onBackOut both lead to close(). The two pointers to shade and
 * panel are the open state: open() refuses while either is set, and close() clears them before its
 * animation starts.
 */
#include "tolvane/peek/zoom-canvas.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/zoom-panel.h"
#include "tolvane/platform/ui/ui-discard.h"

#include <algorithm>

ZoomCanvas::ZoomCanvas(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekStyleView(QRect(0, 0, width, 760), parent)
{
    // The callback holds a QPointer, which turns null when the canvas is deleted, so a late click
    // does nothing.
    const QPointer<ZoomCanvas> self(this);
    FlippedView* grid = peekTileGrid(
        items, width, m_tiles,
        [self](const LabItem& item, PeekButton* tile) {
            if (self)
                self->open(item, tile->geometry());
        },
        this);
    resize(width, std::max(grid->height(), 760));
}

QRect ZoomCanvas::visibleRect() const
{
    // Cuts the canvas's own rectangle with each ancestor's, mapped into canvas coordinates, up to
    // the window. A canvas of 900 × 2000 scrolled down by 300 in a 900 × 600 viewport gives (0,
    // 300, 900, 600), and open() then makes the panel's target (40, 330, 820, 540).
    QRect visible = rect();
    for (const QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        visible &= QRect(mapFrom(up, QPoint(0, 0)), up->size());
        if (up->isWindow())
            break;
    }
    return visible;
}

void ZoomCanvas::open(const LabItem& item, const QRect& rect)
{
    if (!item.isDir || m_panel || m_shade)
        return;
    const QRect visible = visibleRect();
    // A visible area smaller than the insets gives an empty panel, never a negative one.
    const QRect full(visible.x() + 40, visible.y() + 30, std::max(visible.width() - 80, 0),
                     std::max(visible.height() - 60, 0));

    auto* shade = new PeekButton(visible, this);
    // The fade moves only the button's alpha from 0 to 1; the veil colour keeps its own 0.88, so
    // the grid still shows faintly through.
    shade->setAlpha(0);
    QColor veil = labWhite(0.96);
    veil.setAlphaF(0.88);
    shade->setLook(LabLook{0, veil, 0, QColor()});
    const QPointer<ZoomCanvas> self(this);
    shade->onClick = [self] {
        if (self)
            self->close();
    };

    auto* panel = new ZoomPanel(full.size(), this);
    // The start frame is smaller than the tile: one of 150 × 140 gives 126 × 100. It is kept for
    // close() to shrink back to.
    m_origin = rect.adjusted(12, 20, -12, -20);
    panel->setGeometry(m_origin);
    panel->onBackOut = [self] {
        if (self)
            self->close();
    };
    panel->show({item}, std::nullopt);

    // The panel is raised after the shade, so it lies on top and the shade gets only the clicks
    // beside it.
    shade->show();
    shade->raise();
    // ZoomPanel::show hides the QWidget function of that name, hence the qualified call.
    panel->QWidget::show();
    panel->raise();
    m_shade = shade;
    m_panel = panel;
    labAnimate(0.42, {labFrameStep(panel, full), labAlphaStep(shade, 1)});
}

void ZoomCanvas::close()
{
    if (!m_panel || !m_shade)
        return;
    const QPointer<ZoomPanel> panel = m_panel;
    const QPointer<PeekButton> shade = m_shade;
    // Cleared before the animation, so a second close() does nothing and another folder can open
    // while this panel still shrinks.
    m_panel = nullptr;
    m_shade = nullptr;
    // Both let the clicks through at once and go by the clock, not by the animation's
    // completion (which would never come if a target went first).
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    uiAnim::run({labFrameStep(panel, m_origin), labAlphaStep(panel, 0), labAlphaStep(shade, 0)},
                labDuration(0.3), uiAnim::easeInOut());
    uiAnim::after(labDuration(0.3), this, [panel, shade] {
        uiDiscard(panel);
        uiDiscard(shade);
    });
}

namespace {

const PeekStyleViewRegistrar s_registrar("Zoom Open", [](const std::vector<LabItem>& items, int width) {
    return new ZoomCanvas(items, width);
});

} // namespace
