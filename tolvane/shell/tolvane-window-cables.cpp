// The cables between the panes of a window: making and removing them, the mirror, the
// propagation of a new location along them and the colour of each cable.

#include "tolvane/shell/tolvane-window.h"

#include "tolvane/platform/ui/ui-label.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/cable-overlay.h"
#include "tolvane/shell/jack-view.h"
#include "tolvane/shell/pane-header.h"
#include "tolvane/shell/pane-view.h"

#include <QColor>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

/// Set while one propagation walks the cables; the `showLocation` calls it makes return
/// from their own propagation at once.
bool s_linkSyncing = false;

/// After a change, the cables show this long before they fade out.
constexpr double kCablesShown = 1.4;

/// A hash of an object's identity, mixed so that neighbouring addresses spread.
std::uint64_t identityHash(const void* object)
{
    auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

bool feeds(const TolvaneWindow* from, const TolvaneWindow* to)
{
    const std::vector<TolvaneWindowPtr>& fed = const_cast<TolvaneWindow*>(from)->linkTo();
    return std::any_of(fed.begin(), fed.end(), [to](const TolvaneWindowPtr& t) { return t.get() == to; });
}

} // namespace

void TolvaneWindow::leaveFrom(TolvaneWindow* pane)
{
    if (const TolvaneWindowPtr from = pane->linkFrom())
        std::erase_if(from->m_linkTo, [pane](const TolvaneWindowPtr& t) { return t.get() == pane; });
}

bool TolvaneWindow::attach(TolvaneWindow* a, TolvaneWindow* b)
{
    if (a == nullptr || b == nullptr || a == b || feeds(a, b))
        return false;
    // The cable would close a cycle when b already feeds a, directly or further up.
    for (TolvaneWindowPtr up = a->linkFrom(); up != nullptr; up = up->linkFrom())
        if (up.get() == b)
            return false;
    leaveFrom(b);
    a->m_linkTo.push_back(b->shared_from_this());
    b->m_linkFrom = a->weak_from_this();
    b->m_linkMirror = false;
    return true;
}

void TolvaneWindow::link(TolvaneWindow* a, TolvaneWindow* b)
{
    if (!attach(a, b))
        return;
    b->navigateLocal(a->currentLocation());
    linkChrome();
}

void TolvaneWindow::linkQuiet(TolvaneWindow* a, TolvaneWindow* b)
{
    if (attach(a, b))
        linkChrome();
}

void TolvaneWindow::unlinkAll(TolvaneWindow* pane)
{
    if (pane == nullptr)
        return;
    leaveFrom(pane);
    pane->m_linkFrom.reset();
    for (const TolvaneWindowPtr& fed : pane->m_linkTo) {
        fed->m_linkFrom.reset();
        fed->m_linkMirror = false;
    }
    pane->m_linkTo.clear();
    pane->m_linkMirror = false;
    linkChrome();
}

void TolvaneWindow::linkSwap(TolvaneWindow* pane)
{
    if (pane == nullptr)
        return;
    TolvaneWindowPtr from = pane->linkFrom();
    TolvaneWindowPtr to;
    if (from != nullptr)
        to = pane->shared_from_this();
    else if (pane->m_linkTo.size() == 1) {
        from = pane->shared_from_this();
        to = pane->m_linkTo.front();
    } else {
        return;
    }
    unlinkAll(from.get());
    unlinkAll(to.get());
    link(to.get(), from.get());
}

void TolvaneWindow::linkToggleActive()
{
    if (m_panes.size() < 2)
        return;
    TolvaneWindow* active = activeHost();
    const auto at = std::find_if(m_panes.begin(), m_panes.end(),
                                 [active](const TolvaneWindowPtr& pane) { return pane.get() == active; });
    if (active == nullptr || at == m_panes.end())
        return;
    TolvaneWindow* next = std::next(at) == m_panes.end() ? m_panes.front().get() : std::next(at)->get();
    if (feeds(active, next))
        unlinkAll(active);
    else
        link(active, next);
}

void TolvaneWindow::toggleMirror()
{
    if (m_linkFrom.lock() != nullptr) {
        m_linkMirror = !m_linkMirror;
        return;
    }
    const bool on = !mirrorShown();
    for (const TolvaneWindowPtr& fed : m_linkTo)
        fed->m_linkMirror = on;
}

TolvaneWindowPtr TolvaneWindow::linkPartner() const
{
    return !m_linkTo.empty() ? m_linkTo.front() : m_linkFrom.lock();
}

bool TolvaneWindow::mirrorShown() const
{
    if (m_linkFrom.lock() != nullptr)
        return m_linkMirror;
    return std::any_of(m_linkTo.begin(), m_linkTo.end(),
                       [](const TolvaneWindowPtr& fed) { return fed->m_linkMirror; });
}

void TolvaneWindow::linkPropagate(const std::string& path)
{
    if (m_linkTo.empty() || s_linkSyncing)
        return;
    s_linkSyncing = true;
    // Depth first, the most recently cabled pane first. The stack holds the panes, so a
    // pane reached here lives until it has been visited.
    std::vector<TolvaneWindowPtr> stack = m_linkTo;
    while (!stack.empty()) {
        const TolvaneWindowPtr pane = std::move(stack.back());
        stack.pop_back();
        if (pane->currentLocation() != path) {
            pane->m_navHistory.push_back(pane->currentLocation());
            pane->m_forwardHistory.clear();
            pane->showLocation(path);
        }
        stack.insert(stack.end(), pane->m_linkTo.begin(), pane->m_linkTo.end());
    }
    s_linkSyncing = false;
}

QColor TolvaneWindow::cableColor(const TolvaneWindow* a, const TolvaneWindow* b)
{
    static const std::function<QColor()> palette[] = {uiSystemBlue, uiSystemIndigo, uiSystemPurple,
                                                      uiSystemPink, uiSystemOrange};
    const std::uint64_t x = identityHash(a) ^ identityHash(b);
    return palette[x % std::size(palette)]();
}

void TolvaneWindow::linkChrome()
{
    for (PaneView* view : paneViews()) {
        TolvaneWindow* pane = view->host();
        PaneHeader* header = view->header();
        const TolvaneWindowPtr from = pane->linkFrom();
        const bool feeding = !pane->m_linkTo.empty();
        const TolvaneWindowPtr partner = pane->linkPartner();
        UiLabel* badge = header->badge();
        badge->setVisible(partner != nullptr);
        if (feeding && from == nullptr)
            badge->setText(QStringLiteral("FROM \u2192"));
        else if (feeding)
            badge->setText(QStringLiteral("TO \u00B7 FROM"));
        else if (from != nullptr)
            badge->setText(QStringLiteral("\u2192 TO"));
        badge->setTextColor(partner != nullptr ? cableColor(pane, partner.get()) : uiSecondaryLabelColor());
        header->jack()->update();
    }
    if (CableOverlay* overlay = cableOverlay()) {
        // Kept above the pane tree, whatever changed in it.
        overlay->raise();
        overlay->watch(paneViews());
        overlay->redraw();
        overlay->showCables(kCablesShown);
    }
}
