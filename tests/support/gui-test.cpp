/*
 * Opens browser windows for tests and closes the remaining ones while the test's folder tree still
 * exists, settling the event loop each time.
 */
#include "tests/support/gui-test.h"

#include "tolvane/shell/browser-frame.h"

#include <QCoreApplication>

GuiTest::~GuiTest()
{
    for (BrowserFrame* frame : BrowserFrame::openFrames())
        frame->close();
    settle();
}

TolvaneWindowPtr GuiTest::openWindow(const std::string& path, ViewMode mode)
{
    TolvaneWindowPtr window = TolvaneWindow::create(Scanner::scan(path, 1), false);
    window->makeKeyAndOrderFront();
    window->setupSplitView();
    window->switchMode(mode);
    settle();
    return window;
}

void GuiTest::settle()
{
    // Plain processEvents can leave deferred deletions waiting, and one round may post more.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
