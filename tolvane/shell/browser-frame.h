#pragma once

#include "tolvane/shell/tolvane-window.h"

#include <QMainWindow>
#include <QPointer>

class UiToolbar;

/// The on-screen window of a top-level `TolvaneWindow`: title bar, the main menu, the
/// toolbar "TolvaneToolbar" and the content view that holds the sidebar and the panes.
/// It holds its browser window while it is open and deletes itself when closed. Main thread.
class BrowserFrame final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserFrame)

public:
    explicit BrowserFrame(TolvaneWindowPtr window);
    ~BrowserFrame() override;

    /// The browser window shown by this frame.
    TolvaneWindow* browserWindow() const { return m_window.get(); }
    UiToolbar* toolbar() const { return m_toolbar; }
    /// The area below the toolbar; `setupSplitView` fills it.
    QWidget* contentView() const { return m_contentView; }
    /// True once the window has closed.
    bool isClosed() const { return m_closed; }

    /// Shows the window and makes it the key window, brought to the front unless the
    /// application keeps to the background.
    void makeKeyAndOrderFront();

    /// Whether windows are brought to the front when they are made key; false keeps the
    /// application in the background (set at launch).
    static void setBringsToFront(bool bring);
    static bool bringsToFront();

    /// The open frames in the order they were made.
    static std::vector<BrowserFrame*> openFrames();
    /// The frame that receives menu actions (see `TolvaneWindow::keyWindow`).
    static BrowserFrame* keyFrame();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TolvaneWindowPtr m_window;
    UiToolbar* m_toolbar = nullptr;
    QWidget* m_contentView = nullptr;
    bool m_closed = false;
};
