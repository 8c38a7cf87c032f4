#pragma once

#include "tolvane/shell/tolvane-window.h"

#include <QColor>
#include <QWidget>
#include <optional>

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
    /// A drag under way ends with the header: the cursor comes back and the overlay clears.
    ~PaneHeader() override;

    /// Whether the header is being dragged to move its pane (the pointer has moved more
    /// than 6 pixels since the press).
    bool dragging() const { return m_dragging; }

    UiLabel* label() const { return m_label; }
    QToolButton* closeButton() const { return m_close; }
    SegmentedControl* seg() const { return m_seg; }
    UiLabel* badge() const { return m_badge; }
    JackView* jack() const { return m_jack; }
    TolvaneWindowPtr host() const { return m_host.lock(); }

    /// The label shows `title`, cut in the middle where the row leaves it too little room.
    void showTitle(const QString& title);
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
    /// The move gesture: a press, then drags that track the drop overlay, and the release
    /// that moves the pane onto the overlay's target.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// A drag ends without a move when the window stops being active or the header hides.
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Ends the gesture however it ended: the cursor comes back once, the overlay clears.
    void endDrag();

    UiLabel* m_label = nullptr;
    QToolButton* m_close = nullptr;
    SegmentedControl* m_seg = nullptr;
    UiLabel* m_badge = nullptr;
    JackView* m_jack = nullptr;
    std::weak_ptr<TolvaneWindow> m_host;
    std::weak_ptr<TolvaneWindow> m_owner;
    QColor m_tint = Qt::transparent;
    /// Where the last press on the header was, globally; none while idle.
    std::optional<QPointF> m_dragFrom;
    bool m_dragging = false;
};
