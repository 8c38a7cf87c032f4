#include "tolvane/shell/tolvane-window.h"

#include "tolvane/core/computer-root.h"
#include "tolvane/core/drive-space.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/recents.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/platform/ui/ui-discard.h"
#include "tolvane/platform/ui/ui-toolbar.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/pane-view.h"
#include "tolvane/shell/sidebar-view.h"
#include "tolvane/shell/view-builders.h"

#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace {

/// A scan that takes longer than this dims its pane.
constexpr std::chrono::milliseconds kDimDelay(120);

/// True for a folder that holds the mount points of volumes (/media, /media/USER,
/// /run/media/USER, /mnt): going up from it, as from "/", leads to the computer root.
bool isMountFolder(const std::string& path)
{
    if (path == "/media" || path == "/mnt")
        return true;
    const struct passwd* user = ::getpwuid(::getuid());
    if (user == nullptr || user->pw_name == nullptr)
        return false;
    const std::string name = user->pw_name;
    return path == "/media/" + name || path == "/run/media/" + name;
}

/// Lets go of a node tree that a pane no longer shows. Freeing the tree of a large folder
/// takes long enough to stall the window, so the last reference goes on a worker: once
/// the old view (which may still hold the tree) has gone on a later turn of the main
/// queue. A tree that others keep longer, such as a split pane sharing it, is simply
/// left to them.
void releaseTree(DirNodePtr tree, int turns)
{
    if (tree.use_count() == 1) {
        Dispatch::globalAsync(QoS::utility, [tree = std::move(tree)]() mutable { tree.reset(); });
        return;
    }
    if (turns > 0)
        Dispatch::mainAsyncAfter(std::chrono::milliseconds(50), [tree = std::move(tree), turns]() mutable {
            releaseTree(std::move(tree), turns - 1);
        });
}

/// An empty view with a layout that pins what it receives to its four edges.
QWidget* makeBox()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return box;
}

} // namespace

TolvaneWindowPtr TolvaneWindow::create(DirNodePtr rootNode, bool isComputerRoot)
{
    return TolvaneWindowPtr(new TolvaneWindow(std::move(rootNode), isComputerRoot));
}

TolvaneWindow::TolvaneWindow(DirNodePtr rootNode, bool isComputerRoot)
    : m_rootPath(rootNode->path), m_rootNode(std::move(rootNode)), m_isComputerRoot(isComputerRoot),
      m_contentBox(makeBox()), m_paneContainer(makeBox())
{
    m_title = QString::fromStdString(m_rootNode->name);
}

TolvaneWindow::~TolvaneWindow()
{
    // The content box and the container belong to this object until a view adopts them;
    // a pane view hands the content box back when it goes. An adopted one goes with the
    // view that holds it.
    for (QWidget* own : {m_contentBox.data(), m_paneContainer.data()})
        if (own != nullptr && own->parent() == nullptr)
            delete own;
}

BrowserFrame* TolvaneWindow::frame() const
{
    return static_cast<BrowserFrame*>(m_frame.data());
}

SidebarView* TolvaneWindow::sidebarView() const
{
    return static_cast<SidebarView*>(m_sidebarView.data());
}

PaneView* TolvaneWindow::pane() const
{
    return static_cast<PaneView*>(m_pane.data());
}

void TolvaneWindow::setPane(PaneView* view)
{
    m_pane = view;
}

void TolvaneWindow::makeKeyAndOrderFront()
{
    if (m_frame == nullptr)
        m_frame = new BrowserFrame(shared_from_this());
    frame()->makeKeyAndOrderFront();
}

TolvaneWindow* TolvaneWindow::keyWindow()
{
    BrowserFrame* frame = BrowserFrame::keyFrame();
    return frame != nullptr ? frame->browserWindow() : nullptr;
}

std::vector<TolvaneWindowPtr> TolvaneWindow::browserWindows()
{
    std::vector<TolvaneWindowPtr> windows;
    for (BrowserFrame* frame : BrowserFrame::openFrames())
        windows.push_back(frame->browserWindow()->shared_from_this());
    return windows;
}

void TolvaneWindow::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(m_title);
    if (TolvaneWindow* host = hostWindow())
        host->followActivePane();
}

TolvaneWindow* TolvaneWindow::hostWindow()
{
    if (m_frame != nullptr)
        return this;
    if (m_pane == nullptr)
        return nullptr;
    auto* frame = qobject_cast<BrowserFrame*>(m_pane->window());
    return frame != nullptr && !frame->isClosed() ? frame->browserWindow() : nullptr;
}

void TolvaneWindow::followActivePane()
{
    const auto holds = [this](const TolvaneWindow* pane) {
        return std::any_of(m_panes.begin(), m_panes.end(),
                           [pane](const TolvaneWindowPtr& own) { return own.get() == pane; });
    };
    const TolvaneWindow* shown = this;
    if (const TolvaneWindowPtr last = m_activePane.lock(); last != nullptr && holds(last.get()))
        shown = last.get();
    else if (!m_panes.empty() && !holds(this))
        shown = m_panes.front().get();
    if (BrowserFrame* window = frame())
        window->setWindowTitle(shown->title());
    if (SidebarView* sidebar = sidebarView())
        sidebar->syncSelection(shown->currentLocation());
}

void TolvaneWindow::frameClosed()
{
    // The window's views go with its frame. Letting go of the panes breaks the cycle of
    // the window holding itself as its first pane.
    m_panes.clear();
    m_linkTo.clear();
}

TolvaneWindowPtr& TolvaneWindow::activeHostRef()
{
    // Held, so a pane stays active while it lives on. Let go before the windowing system
    // ends, since a pane owns widgets.
    static TolvaneWindowPtr s_activeHost;
    static const bool s_released = (uiAppAtTeardown([] { s_activeHost.reset(); }), true);
    (void)s_released;
    return s_activeHost;
}

TolvaneWindow* TolvaneWindow::activeHost()
{
    return activeHostRef().get();
}

TolvaneWindow* TolvaneWindow::routed() const
{
    TolvaneWindow* active = activeHost();
    if (active == nullptr || active == this)
        return nullptr;
    for (const TolvaneWindowPtr& pane : m_panes)
        if (pane.get() == active)
            return active;
    return nullptr;
}

TolvaneWindow* TolvaneWindow::actingPane()
{
    TolvaneWindow* pane = routed();
    return pane != nullptr ? pane : this;
}

const TolvaneWindow* TolvaneWindow::actingPane() const
{
    const TolvaneWindow* pane = routed();
    return pane != nullptr ? pane : this;
}

std::string TolvaneWindow::currentLocation() const
{
    return m_isComputerRoot ? std::string("/") : m_rootPath;
}

// --- Navigation ----------------------------------------------------------------------------

void TolvaneWindow::openFolder(const std::string& path)
{
    if (TolvaneWindow* pane = routed()) {
        pane->openFolder(path);
        return;
    }
    if (m_linkTo.empty()) {
        navigateTo(path);
        return;
    }
    moveFedPanes(path);
    const bool mirrored = std::any_of(m_linkTo.begin(), m_linkTo.end(),
                                      [](const TolvaneWindowPtr& fed) { return fed->m_linkMirror; });
    if (mirrored)
        navigateLocal(path);
}

void TolvaneWindow::moveFedPanes(const std::string& path)
{
    // A copy: showing a location can change the cables of the panes it reaches.
    const std::vector<TolvaneWindowPtr> fed = m_linkTo;
    for (const TolvaneWindowPtr& pane : fed) {
        if (pane->currentLocation() == path)
            continue;
        pane->m_navHistory.push_back(pane->currentLocation());
        pane->m_forwardHistory.clear();
        pane->showLocation(path);
    }
}

void TolvaneWindow::navigateTo(const std::string& path)
{
    if (TolvaneWindow* pane = routed()) {
        pane->navigateTo(path);
        return;
    }
    navigateLocal(path);
}

void TolvaneWindow::navigateLocal(const std::string& path)
{
    if (path == currentLocation())
        return;
    m_navHistory.push_back(currentLocation());
    m_forwardHistory.clear();
    showLocation(path);
}

void TolvaneWindow::cmdOpen(const std::string& path)
{
    TolvaneWindow* base = actingPane();
    if (driveSpace(path)) {
        if (const TolvaneWindowPtr follower = base->driveFollower()) {
            follower->navigateLocal(path);
            return;
        }
        if (TolvaneWindow* opened = openPaneRight(path))
            base->setDriveFollower(opened->shared_from_this());
        return;
    }
    if (!base->m_linkTo.empty()) {
        base->moveFedPanes(path);
        return;
    }
    // The new pane shows the folder already; the cable leaves it there.
    if (TolvaneWindow* opened = openPaneRight(path))
        linkQuiet(base, opened);
}

void TolvaneWindow::showLocation(const std::string& path)
{
    m_isComputerRoot = path == "/";
    m_rootPath = m_isComputerRoot ? std::string("/") : path;
    if (m_isComputerRoot) {
        showComputerRoot();
    } else {
        setTitle(QString::fromStdString(pathLastComponent(path)));
        recentsNote(path);
        scanThenShow(path);
    }
    validateToolbars();
    if (TolvaneWindow* host = hostWindow())
        host->followActivePane();
    linkPropagate(path);
}

void TolvaneWindow::showComputerRoot()
{
    // A new generation: a scan still under way lands on nothing.
    ++m_scanGeneration;
    m_scanPendingGen.reset();
    setContentAlpha(1.0, false);
    replaceRootNode(ComputerRoot::build());
    setTitle(QString::fromStdString(m_rootNode->name));
    rebuildMode(m_currentMode);
}

void TolvaneWindow::scanThenShow(const std::string& path)
{
    const std::int64_t generation = ++m_scanGeneration;
    m_scanPendingGen = generation;
    const std::weak_ptr<TolvaneWindow> weak = weak_from_this();

    // Quick scans land before the pane dims, so moving through folders does not flicker.
    Dispatch::mainAsyncAfter(kDimDelay, [weak, generation] {
        const TolvaneWindowPtr self = weak.lock();
        if (self != nullptr && self->m_scanPendingGen == generation)
            self->setContentAlpha(0.5, true);
    });
    // The worker sees only the path: the pane object lives and dies on the main thread.
    Dispatch::globalAsync(QoS::userInitiated, [weak, generation, path] {
        DirNodePtr node = Scanner::scan(path, 1);
        Dispatch::mainAsync([weak, generation, node = std::move(node)]() mutable {
            const TolvaneWindowPtr self = weak.lock();
            if (self != nullptr && self->m_scanGeneration == generation)
                self->landScan(std::move(node));
        });
    });
}

void TolvaneWindow::replaceRootNode(DirNodePtr node)
{
    DirNodePtr old = std::exchange(m_rootNode, std::move(node));
    if (old != nullptr && !old->children.empty())
        releaseTree(std::move(old), 3);
}

void TolvaneWindow::landScan(DirNodePtr node)
{
    m_scanPendingGen.reset();
    setContentAlpha(1.0, false);
    replaceRootNode(std::move(node));
    rebuildMode(m_currentMode);
}

void TolvaneWindow::refresh()
{
    if (SidebarView* sidebar = sidebarView())
        sidebar->reload();
    FolderSizes::forget(m_rootPath);
    if (m_isComputerRoot) {
        replaceRootNode(ComputerRoot::build());
        rebuildMode(m_currentMode);
    } else {
        scanThenShow(m_rootPath);
    }
    // A copy: refreshing a pane must not disturb the walk over the list.
    const std::vector<TolvaneWindowPtr> panes = m_panes;
    for (const TolvaneWindowPtr& pane : panes)
        if (pane.get() != this)
            pane->refresh();
}

void TolvaneWindow::goBack()
{
    if (TolvaneWindow* pane = routed())
        pane->goBack();
    else
        stepHistory(m_navHistory, m_forwardHistory);
}

void TolvaneWindow::goForward()
{
    if (TolvaneWindow* pane = routed())
        pane->goForward();
    else
        stepHistory(m_forwardHistory, m_navHistory);
}

void TolvaneWindow::stepHistory(std::vector<std::string>& from, std::vector<std::string>& to)
{
    if (from.empty())
        return;
    const std::string target = from.back();
    from.pop_back();
    to.push_back(currentLocation());
    showLocation(target);
}

void TolvaneWindow::goUp()
{
    if (TolvaneWindow* pane = routed()) {
        pane->goUp();
        return;
    }
    if (m_isComputerRoot)
        return;
    const std::string parent = pathDeletingLastComponent(pathStandardize(m_rootPath));
    navigateTo(parent == "/" || isMountFolder(parent) ? std::string("/") : parent);
}

void TolvaneWindow::goComputer()
{
    navigateTo("/");
}

// --- View modes ----------------------------------------------------------------------------

void TolvaneWindow::rebuildMode(ViewMode mode)
{
    m_currentMode = mode;
    if (TolvaneWindow* host = hostWindow())
        host->followActivePane();
    if (m_contentBox == nullptr)
        return;

    const bool focused = uiHoldsFocus(m_contentBox);
    // The old view may be the one whose event led here, so it goes on the next turn.
    const QList<QWidget*> old = m_contentBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* view : old) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
    QWidget* view = ViewBuilders::build(mode, m_rootNode, *this);
    m_contentBox->layout()->addWidget(view);
    view->show();

    if (PaneView* paneView = pane())
        paneView->showMode(m_currentMode);
    // The window's own first pane hands the keyboard to a new scrolling view. Any pane
    // whose old view held the keyboard hands it to the new one: left to itself, Qt would
    // pass it along the tab chain to the sidebar, whose arrow keys navigate the pane.
    if (focused)
        focusContent();
    else if (m_frame != nullptr)
        if (auto* scroll = qobject_cast<QAbstractScrollArea*>(view))
            scroll->setFocus(Qt::OtherFocusReason);
}

void TolvaneWindow::focusContent()
{
    if (m_contentBox == nullptr)
        return;
    const QList<QWidget*> views = m_contentBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* view : views) {
        if (view->isHidden())
            continue;
        if (view->focusPolicy() != Qt::NoFocus) {
            view->setFocus(Qt::OtherFocusReason);
            return;
        }
        for (QWidget* inner : view->findChildren<QWidget*>()) {
            if (inner->focusPolicy() != Qt::NoFocus && inner->isVisibleTo(view)) {
                inner->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
}

void TolvaneWindow::switchMode(ViewMode mode)
{
    if (TolvaneWindow* pane = routed()) {
        pane->switchMode(mode);
        return;
    }
    rebuildMode(mode);
}

bool TolvaneWindow::validateToolbarItem(const QString& identifier) const
{
    const TolvaneWindow* target = actingPane();
    if (identifier == QLatin1String("back"))
        return !target->m_navHistory.empty();
    if (identifier == QLatin1String("forward"))
        return !target->m_forwardHistory.empty();
    return true;
}

void TolvaneWindow::validateToolbars()
{
    for (BrowserFrame* frame : BrowserFrame::openFrames())
        frame->toolbar()->validateItems();
}

void TolvaneWindow::setContentAlpha(double alpha, bool animated)
{
    m_contentAlpha = alpha;
    if (m_contentBox == nullptr)
        return;
    if (m_dimming)
        m_dimming->stop();
    if (alpha >= 1.0) {
        // No effect at full strength: an opacity effect renders the view off screen.
        m_contentBox->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_contentBox->graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(m_contentBox);
        effect->setOpacity(1.0);
        m_contentBox->setGraphicsEffect(effect);
    }
    if (!animated) {
        effect->setOpacity(alpha);
        return;
    }
    m_dimming = new QPropertyAnimation(effect, "opacity", effect);
    m_dimming->setDuration(150);
    m_dimming->setEndValue(alpha);
    m_dimming->start(QAbstractAnimation::DeleteWhenStopped);
}
