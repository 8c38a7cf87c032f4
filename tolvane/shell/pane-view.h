#pragma once

#include "tolvane/shell/tolvane-window.h"

#include <QWidget>

class PaneHeader;

/// One pane on screen: a 26-pixel `PaneHeader` above the content box of its pane object.
/// It holds its pane object; the content box goes back to the pane object when the view
/// is destroyed. At least 240 × 160. Main thread.
class PaneView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaneView)

public:
    /// The view of pane `host` inside the top-level window `owner`.
    PaneView(TolvaneWindowPtr host, TolvaneWindow* owner);
    ~PaneView() override;

    /// The pane object whose content box this view shows.
    TolvaneWindow* host() const { return m_host.get(); }
    const TolvaneWindowPtr& hostPtr() const { return m_host; }
    PaneHeader* header() const { return m_header; }

    /// The header's mode control shows `mode`.
    void showMode(ViewMode mode);

private:
    TolvaneWindowPtr m_host;
    PaneHeader* m_header = nullptr;
};
