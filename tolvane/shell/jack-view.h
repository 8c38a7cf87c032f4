#pragma once

#include "tolvane/shell/tolvane-window.h"

#include <QWidget>

class CableOverlay;
class QMenu;

/// The cable plug of a pane header, 16 × 16: a ring in the colour of the pane's cable,
/// filled while the pane has one. Dragging from it onto another pane cables this pane to
/// that one; a click removes this pane's cables; its menu names the pane's role and offers
/// the mirror, the swap and the detach. It refers to its pane and its window without
/// holding them and does nothing once they are gone. Main thread.
class JackView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JackView)

public:
    static constexpr int size = 16;

    JackView(const TolvaneWindowPtr& host, TolvaneWindow* owner, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(size, size); }

    /// The jack's menu, built for the pane's cables as they are now (the caller owns it);
    /// nullptr without a pane or a window.
    QMenu* menu();
    /// The menu actions.
    void toggleMirror();
    void swapDir();
    void detach();

    /// `global` in the coordinates of the window's cable overlay; (0, 0) without one.
    QPointF overlayPoint(QPointF global) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// A press under way ends without a cable or a detach when the window stops being active.
    bool event(QEvent* event) override;

private:
    CableOverlay* overlay() const;

    std::weak_ptr<TolvaneWindow> m_host;
    std::weak_ptr<TolvaneWindow> m_owner;
    /// Whether a press is under way, and whether it has been dragged.
    bool m_pressed = false;
    bool m_moved = false;
};
