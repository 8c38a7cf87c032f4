/*
 * Builds the Qt window around a browser window and keeps track of which frames exist and which one
 * is key. Construction adds a frame to the shared list and destruction takes it out. Between
 * closing and deletion a frame is still listed but marked closed, so the lookups skip it. The
 * browser window is told of the end once, by the close event or, for a frame destroyed without
 * closing, by the destructor.
 */
#include "tolvane/shell/browser-frame.h"

#include "tolvane/platform/ui/ui-toolbar.h"
#include "tolvane/shell/menu-setup.h"
#include "tolvane/shell/toolbar-delegate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

namespace {

/// The size of the content area of a new window, below its menu bar and toolbar.
constexpr QSize kContentSize(1000, 650);
constexpr QSize kMinimumContentSize(600, 400);

bool s_bringsToFront = true;
std::vector<BrowserFrame*> s_frames;
// Turns null by itself when the frame is deleted.
QPointer<BrowserFrame> s_keyFrame;

} // namespace

BrowserFrame::BrowserFrame(TolvaneWindowPtr window) : m_window(std::move(window))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Later titles are those of the active pane (`TolvaneWindow::followActivePane`).
    setWindowTitle(m_window->title());

    MenuSetup::attach(menuBar());
    m_toolbar = new UiToolbar(QStringLiteral("TolvaneToolbar"), this);
    ToolbarDelegate::shared().populate(m_toolbar, m_window.get());
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // The default context menu of QMainWindow would let the user hide the toolbar.
    setContextMenuPolicy(Qt::NoContextMenu);

    m_contentView = new QWidget(this);
    setCentralWidget(m_contentView);

    // Nothing is laid out yet, so the size hints stand in for real heights. With 60 of chrome the
    // window becomes 1000 by 710, leaving 650 for the content.
    const int chrome = menuBar()->sizeHint().height() + m_toolbar->sizeHint().height();
    setMinimumSize(kMinimumContentSize + QSize(0, chrome));
    resize(kContentSize + QSize(0, chrome));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    s_frames.push_back(this);
}

BrowserFrame::~BrowserFrame()
{
    s_frames.erase(std::remove(s_frames.begin(), s_frames.end(), this), s_frames.end());
    if (!m_closed)
        m_window->frameClosed();
}

void BrowserFrame::makeKeyAndOrderFront()
{
    // Must be set before `show`, which acts on it.
    setAttribute(Qt::WA_ShowWithoutActivating, !s_bringsToFront);
    show();
    if (s_bringsToFront) {
        raise();
        activateWindow();
    }
    // Recorded even when the window was not activated, so menu actions find a target in the
    // background too.
    s_keyFrame = this;
}

void BrowserFrame::setBringsToFront(bool bring)
{
    s_bringsToFront = bring;
}

bool BrowserFrame::bringsToFront()
{
    return s_bringsToFront;
}

std::vector<BrowserFrame*> BrowserFrame::openFrames()
{
    std::vector<BrowserFrame*> open;
    for (BrowserFrame* frame : s_frames)
        if (!frame->m_closed)
            open.push_back(frame);
    return open;
}

BrowserFrame* BrowserFrame::keyFrame()
{
    // When a dialog or another kind of window is active the cast gives null, and the last key
    // frame answers.
    if (auto* active = qobject_cast<BrowserFrame*>(QApplication::activeWindow()); active && !active->m_closed)
        return active;
    if (s_keyFrame && !s_keyFrame->m_closed)
        return s_keyFrame;
    return nullptr;
}

void BrowserFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        s_keyFrame = this;
    QMainWindow::changeEvent(event);
}

void BrowserFrame::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted() || m_closed)
        return;
    // Set before the browser window is told, so lookups made from there already pass over this
    // frame, and the destructor does not tell it again.
    m_closed = true;
    if (s_keyFrame == this)
        s_keyFrame = nullptr;
    m_window->frameClosed();
}
