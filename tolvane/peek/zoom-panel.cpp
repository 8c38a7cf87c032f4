/*
 * Shows one folder level inside a card and moves through the levels by replacing its whole body.
 * Each call of show() stores the trail and builds a new body, whose buttons call show() again with
 * a shorter or longer trail; at the first level the back button calls onBackOut instead. The body
 * is laid out once at the full open size, and centreBody() keeps it in the middle while the
 * panel's own frame is animated.
 */
#include "tolvane/peek/zoom-panel.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-button.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-view.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/peek/peek-transition.h"
#include "tolvane/platform/ui/ui-discard.h"
#include "tolvane/platform/ui/ui-style.h"

#include <algorithm>

ZoomPanel::ZoomPanel(const QSize& size, QWidget* parent)
    : FlippedView(QRect(), parent), m_full(std::max(size.width(), 0), std::max(size.height(), 0))
{
    setLook(LabLook{28, Qt::white, 0.5, uiAccentColor(0.35)});
}

void ZoomPanel::show(std::vector<LabItem> trail, std::optional<PeekTransitionKind> push)
{
    // An empty trail has no folder to show, and m_trail.back() below would be undefined.
    if (trail.empty())
        return;
    m_trail = std::move(trail);
    const int fw = m_full.width();
    const int fh = m_full.height();
    // Built without a parent: the body stays out of the panel until swap adopts it.
    auto* body = new FlippedView(QRect(QPoint(0, 0), m_full));

    const QPointer<ZoomPanel> self(this);
    auto* back = new PeekButton(QRect(18, 14, 80, 22), body);
    const bool deeper = m_trail.size() > 1;
    peekLabel(back, back->rect(), deeper ? QStringLiteral("\u2039 Back") : QStringLiteral("\u2715 Close"),
              uiSystemFont(14, QFont::DemiBold), uiAccentColor());
    back->onClick = [self] {
        if (!self)
            return;
        if (self->m_trail.size() > 1) {
            // A trail of A, B, C becomes A, B, and the panel shows B. The shorter trail is a
            // separate vector, as show() overwrites m_trail.
            std::vector<LabItem> up(self->m_trail.begin(), self->m_trail.end() - 1);
            self->show(std::move(up), PeekTransitionKind::pushFromLeft);
        } else if (self->onBackOut) {
            // Runs from a local copy, so the function stays alive even if the call replaces
            // onBackOut or deletes the panel.
            const std::function<void()> out = self->onBackOut;
            out();
        }
    };

    QStringList names;
    for (const LabItem& folder : m_trail)
        names.push_back(labText(folder.name));
    peekLabel(body, QRect(104, 14, std::max(fw - 124, 0), 22), names.join(QStringLiteral("  \u203A  ")),
              uiSystemFont(15, QFont::Bold), uiLabelColor());

    // The grid keeps 8 free at each side, and the scroll area below ends 6 above the bottom: in a
    // body 540 high it starts at 46, is 488 high and ends at 534.
    const int iw = std::max(fw - 16, 0);
    PeekTiles tiles; // the panel's tiles are not recorded
    FlippedView* grid = peekTileGrid(labChildItems(m_trail.back().path, 80), iw, tiles,
                                     [self](const LabItem& child, PeekButton*) {
                                         if (!self || !child.isDir)
                                             return;
                                         std::vector<LabItem> down = self->m_trail;
                                         down.push_back(child);
                                         self->show(std::move(down), PeekTransitionKind::pushFromRight);
                                     });
    peekTileScroll(body, QRect(8, 46, iw, std::max(fh - 52, 0)), grid, Qt::Vertical);

    // Takes out the old body and puts in the new one in a single step, which can run directly or
    // inside a transition. Qt hides a widget when its parent changes, so the body has to be shown
    // afterwards.
    const auto swap = [this, body] {
        if (m_body)
            uiDiscard(m_body);
        body->setParent(this);
        m_body = body;
        centreBody();
        body->QWidget::show();
    };
    if (push)
        peekTransition(this, "level", *push, labDuration(0.3), uiAnim::easeInOut(), swap);
    else
        swap();
}

void ZoomPanel::centreBody()
{
    // The offset is negative while the panel is smaller than its body: at 126 × 100 with a full
    // size of 820 × 540 the body lies at (-347, -220), and the panel shows its middle part.
    if (m_body)
        m_body->move((width() - m_full.width()) / 2, (height() - m_full.height()) / 2);
}

void ZoomPanel::resizeEvent(QResizeEvent* event)
{
    FlippedView::resizeEvent(event);
    // Runs at every resize, so each animated frame centres the body anew.
    centreBody();
}
