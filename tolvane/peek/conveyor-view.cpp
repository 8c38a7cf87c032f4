/*
 * Shows two neighbouring levels of a folder trail as panes with a breadcrumb above. The last trail
 * folder fills the left pane and the selected folder the right one, and a layout rebuilds
 * everything from these two values. A pick on the left replaces only the right pane; a pick on the
 * right moves the selection into the trail, slides the panes along and then lays out afresh. The
 * first layout runs on entering a window.
 */
#include "tolvane/peek/conveyor-view.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-breadcrumb.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-geometry.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/platform/ui/ui-discard.h"
#include "tolvane/platform/ui/ui-style.h"

#include <algorithm>

FlippedView* conveyorPane(const QString& title, const std::vector<LabItem>& items, const QRect& frame,
                          const std::optional<std::string>& selected,
                          std::function<void(const LabItem&)> pick, QWidget* parent)
{
    auto* pane = new FlippedView(frame, parent);
    labCard(pane, 18, labWhite(1));
    peekLabel(pane, QRect(16, 10, std::max(frame.width() - 32, 0), 18), peekLevelTitle(title, items.size()),
              uiSystemFont(13, QFont::Bold), uiSecondaryLabelColor());
    const QRect area = peekPaneScroll(frame.size()).toRect();
    peekTileScroll(pane, area, peekDrillGrid(items, area.width(), selected, std::move(pick)), Qt::Vertical);
    return pane;
}

ConveyorView::ConveyorView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekStyleView(QRect(0, 0, width, 740), parent), m_items(std::move(items))
{
}

void ConveyorView::enteredWindow()
{
    resize(width(), static_cast<int>(labFloorHeight(this)));
    layoutPanes();
}

std::vector<LabItem> ConveyorView::leftItems() const
{
    return m_trail.empty() ? m_items : labChildItems(m_trail.back().path, 80);
}

bool ConveyorView::sliding() const
{
    return isMoving(m_left) || isMoving(m_right);
}

FlippedView* ConveyorView::makeRightPane()
{
    const QRect slot = conveyorSlots(width(), height()).right.toRect();
    if (m_selected) {
        const QPointer<ConveyorView> self(this);
        return conveyorPane(
            labText(m_selected->name), labChildItems(m_selected->path, 80), slot, std::nullopt,
            [self](const LabItem& item) {
                if (self)
                    self->shift(item);
            },
            this);
    }
    auto* hint = new FlippedView(slot, this);
    labCard(hint, 18, labWhite(0.97));
    peekLabel(hint, QRect(0, slot.height() / 2 - 10, slot.width(), 20),
              QStringLiteral("Pick a folder on the left"), uiSystemFont(14), uiTertiaryLabelColor(),
              Qt::AlignHCenter);
    return hint;
}

void ConveyorView::layoutPanes()
{
    discardContents();
    const QPointer<ConveyorView> self(this);
    // Index 0 stands for the start and index k for trail entry k - 1, the numbering that jump
    // relies on.
    std::vector<QString> names{QStringLiteral("Top")};
    for (const LabItem& folder : m_trail)
        names.push_back(labText(folder.name));
    m_crumb = peekBreadcrumb(
        names, width(),
        [self](int index) {
            if (self && index >= 0)
                self->jump(static_cast<std::size_t>(index));
        },
        this);
    m_crumb->move(0, 4);
    const QString title = m_trail.empty() ? QStringLiteral("Top") : labText(m_trail.back().name);
    const std::optional<std::string> ring =
        m_selected ? std::optional<std::string>(m_selected->path) : std::nullopt;
    m_left = conveyorPane(
        title, leftItems(), conveyorSlots(width(), height()).left.toRect(), ring,
        [self](const LabItem& item) {
            if (self)
                self->pickLeft(item);
        },
        this);
    m_right = makeRightPane();
    for (QWidget* piece :
         {static_cast<QWidget*>(m_crumb), static_cast<QWidget*>(m_left), static_cast<QWidget*>(m_right)})
        piece->show();
}

void ConveyorView::pickLeft(const LabItem& item)
{
    if (!item.isDir || sliding())
        return;
    // The trail stays as it is, so another pick on the left just changes the selection and the
    // breadcrumb needs no rebuild.
    m_selected = item;
    // Only the right pane changes: the left keeps its scroll position and its ring.
    uiDiscard(m_right);
    m_right = makeRightPane();
    // Set before the pane is shown, so that it does not flash at full strength ahead of the fade.
    m_right->setAlpha(0);
    m_right->show();
    labAnimate(0.25, {labAlphaStep(m_right, 1)});
}

void ConveyorView::shift(const LabItem& item)
{
    // While the belt slides, the old right pane still shows the previous folder's
    // siblings: a click there would put a sibling after its brother in the trail.
    if (!item.isDir || !m_selected || sliding())
        return;
    // The old selection becomes the left folder. With an empty trail, A selected and B clicked,
    // the trail becomes A and the selection B, so A's items move left and B's come in on the
    // right.
    m_trail.push_back(*m_selected);
    m_selected = item;
    const ConveyorSlots slots = conveyorSlots(width(), height());
    // This pane ignores picks; it serves only for the slide, after which layoutPanes builds one
    // whose handler calls shift.
    FlippedView* incoming = conveyorPane(
        labText(item.name), labChildItems(item.path, 80), slots.incoming.toRect(), std::nullopt,
        [](const LabItem&) {}, this);
    incoming->show();
    // The members are reassigned before the slide starts, so sliding() watches the two panes that
    // stay; the outgoing one is held only by this local pointer.
    FlippedView* outgoing = m_left;
    m_left = m_right;
    m_right = incoming;
    const QPointer<ConveyorView> self(this);
    slide({Slide{outgoing, slots.gone.toRect(), true}, Slide{m_left.data(), slots.left.toRect()},
           Slide{m_right.data(), slots.right.toRect()}},
          0.38, [self] {
              if (self)
                  self->layoutPanes();
          });
}

void ConveyorView::jump(std::size_t index)
{
    // The index is the number of folders to keep: from A, B, C index 1 leaves A and index 0 leaves
    // none. The minimum stops resize from adding blank items when the index is larger.
    m_trail.resize(std::min(index, m_trail.size()));
    m_selected.reset();
    layoutPanes();
}

namespace {

// The factory makes the view without a parent, so its caller has to place it.
const PeekStyleViewRegistrar s_registrar("Conveyor", [](const std::vector<LabItem>& items, int width) {
    return new ConveyorView(items, width);
});

} // namespace
