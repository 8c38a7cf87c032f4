#pragma once

#include "tolvane/shell/tolvane-window.h"

#include <QColor>
#include <QWidget>

class JackView;
class QToolButton;
class SegmentedControl;
class UiLabel;

/// The 26-pixel bar on top of a pane: its title, its view-mode control, the split
/// buttons, the cable jack and badge and the close button. It refers to its pane and to the
/// window that holds it without holding them; its actions do nothing once they are gone.
/// Main thread.
class PaneHeader final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaneHeader)

public:
    static constexpr int height = 26;

    PaneHeader(const TolvaneWindowPtr& host, TolvaneWindow* owner, QWidget* parent = nullptr);

    UiLabel* label() const { return m_label; }
    QToolButton* closeButton() const { return m_close; }
    SegmentedControl* seg() const { return m_seg; }
    UiLabel* badge() const { return m_badge; }
    JackView* jack() const { return m_jack; }
    TolvaneWindowPtr host() const { return m_host.lock(); }

    /// The mode control shows `mode`.
    void showMode(ViewMode mode);
    /// The active pane's tint behind the header, or none (a transparent colour).
    void setTint(const QColor& color);
    QColor tint() const { return m_tint; }

    /// The header's actions.
    void modeChanged();
    void splitRight();
    void splitDown();
    void closeTapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UiLabel* m_label = nullptr;
    QToolButton* m_close = nullptr;
    SegmentedControl* m_seg = nullptr;
    UiLabel* m_badge = nullptr;
    JackView* m_jack = nullptr;
    std::weak_ptr<TolvaneWindow> m_host;
    std::weak_ptr<TolvaneWindow> m_owner;
    QColor m_tint = Qt::transparent;
};
