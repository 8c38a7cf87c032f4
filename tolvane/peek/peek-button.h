#pragma once

#include "tolvane/peek/flipped-view.h"

#include <QPointF>
#include <functional>

/// A Peek view that acts on the mouse through callbacks: `onClick` as soon as the left
/// button goes down on it (nothing waits for the release, and a click in an inactive
/// window acts at once), `onHover` on entering (true) and leaving (false), `onMove` with
/// the pointer in its own coordinates. A click anywhere on the button reaches the button,
/// never the plate or labels inside it; tool tips of those children still show. The
/// button owns its callbacks; a callback may discard the button itself (`uiDiscard`).
/// Main thread.
class PeekButton : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekButton)

public:
    explicit PeekButton(const QRect& frame, QWidget* parent = nullptr);

    std::function<void()> onClick = [] {};
    std::function<void(bool)> onHover = [](bool) {};
    std::function<void(QPointF)> onMove = [](QPointF) {};

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool event(QEvent* event) override;
};
