#pragma once

#include "tolvane/peek/flipped-view.h"
#include "tolvane/peek/items/lab-item.h"

#include <QPointer>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

enum class PeekTransitionKind;

/// The panel of the Zoom Open style: a white card of radius 28 that shows one level of
/// the folders from the clicked one down, with "‹ Back" (or "✕ Close" at the first level),
/// the trail's names as its title and a scrolling grid of peek tiles. Its body keeps the
/// panel's open size and stays centred while the panel grows or shrinks (the panel clips
/// it), so the level springs out of the plate. Main thread.
class ZoomPanel final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomPanel)

public:
    /// A panel that opens to `size` (a negative side counts as 0); its frame starts empty.
    explicit ZoomPanel(const QSize& size, QWidget* parent = nullptr);

    const QSize& full() const { return m_full; }
    const std::vector<LabItem>& trail() const { return m_trail; }
    FlippedView* body() const { return m_body; }
    /// Called by Close at the first level; does nothing until set.
    std::function<void()> onBackOut = [] {};

    /// Shows the last folder of `trail`, replacing the body, with a push transition
    /// (0.3 s, ease in and out) when `push` is given.
    void show(std::vector<LabItem> trail, std::optional<PeekTransitionKind> push);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreBody();

    QSize m_full;
    std::vector<LabItem> m_trail;
    QPointer<FlippedView> m_body;
};
