// The pane operations of a top-level browser window: its first pane view, splitting,
// opening to the right, closing, and the active pane.

#include "tolvane/shell/tolvane-window.h"

#include "tolvane/core/scanner.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/ui/ui-discard.h"
#include "tolvane/platform/ui/ui-label.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/cable-overlay.h"
#include "tolvane/shell/drop-overlay.h"
#include "tolvane/shell/pane-header.h"
#include "tolvane/shell/pane-tree.h"
#include "tolvane/shell/pane-view.h"
#include "tolvane/shell/sidebar-view.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace {

constexpr int kSidebarWidth = 200;

} // namespace

// Needs the frame, and is meant to run once per window, since each call makes another sidebar,
// layout and pair of overlays.
void TolvaneWindow::setupSplitView()
{
    if (m_frame == nullptr)
        return;
    QWidget* content = frame()->contentView();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_sidebarView = new SidebarView(this, content);
    QWidget* sidebar = sidebarView()->scrollView();
    sidebar->setFixedWidth(kSidebarWidth);
    row->addWidget(sidebar);
    row->addWidget(m_paneContainer, 1);

    auto* view = new PaneView(shared_from_this(), this);
    // The window is its own first pane and so holds itself; frameClosed clears the list to break
    // that cycle.
    m_panes = {shared_from_this()};
    activeHostRef() = shared_from_this();
    // The container is still empty, so a widget that was never placed fills the argument for the
    // one to be replaced.
    QWidget placeholder;
    paneReplace(&placeholder, view, m_paneContainer);

    // Over the sidebar and the panes; clicks pass through to them.
    m_cableOverlay = new CableOverlay(this, content);
    m_dropOverlay = new DropOverlay(this, content);

    paneInstallTracker();
    // Comes after the sidebar, the pane list and the pane view are in place, because it selects
    // the sidebar row and colours the headers.
    setActivePane(this);
    layoutPanes();
}

// Read from the widget tree on each call, so it follows splits and moves; m_panes is not reordered
// by movePane.
std::vector<PaneView*> TolvaneWindow::paneViews() const
{
    return paneWalk(m_paneContainer);
}

CableOverlay* TolvaneWindow::cableOverlay() const
{
    return static_cast<CableOverlay*>(m_cableOverlay.data());
}

DropOverlay* TolvaneWindow::dropOverlay() const
{
    return static_cast<DropOverlay*>(m_dropOverlay.data());
}

// A null result means the pane has no view in this window, which splitPane, openPaneRight and
// closePane use as their test.
PaneView* TolvaneWindow::paneViewOf(const TolvaneWindow* pane) const
{
    for (PaneView* view : paneViews())
        if (view->host() == pane)
            return view;
    return nullptr;
}

// Puts the view after the anchor and returns the split that holds both, for the caller to
// equalize. With A and B side by side, a vertical split of A gives A, new, B; a horizontal one
// puts a new split holding A and the new view in A's old place.
QSplitter* TolvaneWindow::insertBeside(PaneView* anchor, PaneView* view, bool vertical)
{
    auto* holder = qobject_cast<QSplitter*>(anchor->parentWidget());
    if (holder != nullptr && paneSplitIsVertical(holder) == vertical) {
        const int found = holder->indexOf(anchor);
        holder->insertWidget((found < 0 ? 0 : found) + 1, view);
        view->show();
        return holder;
    }
    QSplitter* split = paneMakeSplit(vertical);
    // The split takes the anchor's place first: addWidget reparents the anchor, and its old
    // position would be lost.
    paneReplace(anchor, split, m_paneContainer);
    split->addWidget(anchor);
    split->addWidget(view);
    anchor->show();
    view->show();
    return split;
}

void TolvaneWindow::splitPane(TolvaneWindow* pane, bool vertical)
{
    PaneView* old = paneViewOf(pane);
    if (old == nullptr)
        return;
    // The new pane shares the node tree of the pane it comes from.
    const TolvaneWindowPtr fresh = create(pane->m_rootNode, pane->m_isComputerRoot);
    fresh->m_currentMode = pane->m_currentMode;
    addPaneBeside(old, fresh, vertical);
}

void TolvaneWindow::addPaneBeside(PaneView* anchor, const TolvaneWindowPtr& fresh, bool vertical)
{
    // Moving a view that holds the keyboard into a split view hands the focus along the
    // tab chain, to the sidebar: it goes to the new active pane instead.
    const bool focused = uiHoldsFocus(m_paneContainer);
    auto* view = new PaneView(fresh, this);
    m_panes.push_back(fresh);
    paneEqualize(insertBeside(anchor, view, vertical));
    fresh->switchMode(fresh->m_currentMode);
    setActivePane(fresh.get());
    layoutPanes();
    if (focused)
        fresh->focusContent();
}

void TolvaneWindow::focusActivePane()
{
    TolvaneWindow* active = activeHost();
    if (active != nullptr && paneViewOf(active) != nullptr)
        active->focusContent();
}

// Returns null when the acting pane has no view here and the folder opens in place instead;
// cmdOpen then lays no cable.
TolvaneWindow* TolvaneWindow::openPaneRight(const std::string& path)
{
    TolvaneWindow* base = actingPane();
    PaneView* baseView = paneViewOf(base);
    if (baseView == nullptr) {
        openFolder(path);
        return nullptr;
    }
    // A new object starts in list mode.
    const TolvaneWindowPtr fresh = create(Scanner::scan(path, 1), false);
    addPaneBeside(baseView, fresh, true);
    return fresh.get();
}

void TolvaneWindow::closePane(TolvaneWindow* pane)
{
    if (m_panes.size() < 2)
        return;
    PaneView* view = paneViewOf(pane);
    if (view == nullptr)
        return;
    const TolvaneWindowPtr closing = view->hostPtr();
    const bool focused = uiHoldsFocus(m_paneContainer);
    unlinkAll(pane);
    detachPane(view);
    // The view may be the one whose button was pressed, so it goes on the next turn.
    view->deleteLater();
    for (const TolvaneWindowPtr& other : m_panes)
        if (other->m_driveFollower.lock().get() == pane)
            other->m_driveFollower.reset();
    closing->m_driveFollower.reset();
    std::erase(m_panes, closing);
    if (activeHost() == pane)
        setActivePane(m_panes.front().get());
    layoutPanes();
    if (focused)
        focusActivePane();
}

// Takes the view out of its split and leaves it without a parent, so the caller must place or
// delete it. A view outside a split stays where it is.
void TolvaneWindow::detachPane(PaneView* view)
{
    auto* split = qobject_cast<QSplitter*>(view->parentWidget());
    if (split == nullptr)
        return;
    view->hide();
    view->setParent(nullptr);
    if (split->count() == 1) {
        // No split view ever holds a single view: the last one takes the split's place.
        QWidget* last = split->widget(0);
        paneReplace(split, last, m_paneContainer);
        split->deleteLater();
    } else {
        paneEqualize(split);
    }
}

void TolvaneWindow::movePane(PaneView* dragged, PaneView* target, DropZone zone)
{
    if (dragged == nullptr || target == nullptr || dragged == target || m_panes.size() < 2)
        return;
    const bool focused = uiHoldsFocus(m_paneContainer);
    if (zone == DropZone::center) {
        // Each view takes over the other's place, size and split view.
        const auto placeholder = std::make_unique<QWidget>();
        paneReplace(target, placeholder.get(), m_paneContainer);
        paneReplace(dragged, target, m_paneContainer);
        paneReplace(placeholder.get(), dragged, m_paneContainer);
    } else {
        detachPane(dragged);
        const bool vertical = zone == DropZone::left || zone == DropZone::right;
        const bool before = zone == DropZone::left || zone == DropZone::top;
        auto* split = qobject_cast<QSplitter*>(target->parentWidget());
        if (split != nullptr && paneSplitIsVertical(split) == vertical) {
            const int found = split->indexOf(target);
            split->insertWidget((found < 0 ? 0 : found) + (before ? 0 : 1), dragged);
        } else {
            split = paneMakeSplit(vertical);
            paneReplace(target, split, m_paneContainer);
            split->addWidget(before ? dragged : target);
            split->addWidget(before ? target : dragged);
            target->show();
        }
        dragged->show();
        paneEqualize(split);
    }
    setActivePane(dragged->host());
    linkChrome();
    if (focused)
        focusActivePane();
}

void TolvaneWindow::setActivePane(TolvaneWindow* pane)
{
    // The active host is one for all windows, while m_activePane is this window's own memory of
    // its last active pane.
    activeHostRef() = pane->shared_from_this();
    m_activePane = activeHostRef();
    // The title bar and the sidebar follow the active pane; the pane objects keep their
    // own titles.
    followActivePane();
    for (PaneView* view : paneViews()) {
        const bool active = view->host() == pane;
        view->header()->label()->setTextColor(active ? uiLabelColor() : uiSecondaryLabelColor());
        view->header()->setTint(active ? uiAccentColor(0.1) : QColor(Qt::transparent));
    }
    validateToolbars();
}

void TolvaneWindow::layoutPanes()
{
    // Matches closePane, which refuses to close the only pane.
    const bool closable = m_panes.size() >= 2;
    for (PaneView* view : paneViews())
        view->header()->closeButton()->setVisible(closable);
    // The jacks have their places once the layout has run, a turn later; the window may
    // have closed by then.
    Dispatch::mainAsync([weak = weak_from_this()] {
        if (const TolvaneWindowPtr window = weak.lock())
            window->linkChrome();
    });
}

void TolvaneWindow::addPane()
{
    splitPane(actingPane(), true);
}

void TolvaneWindow::splitPaneDown()
{
    splitPane(actingPane(), false);
}

void TolvaneWindow::closeActivePane()
{
    // If the active pane belongs to another window, closePane finds no view for it here and does
    // nothing.
    closePane(activeHost() != nullptr ? activeHost() : this);
}
