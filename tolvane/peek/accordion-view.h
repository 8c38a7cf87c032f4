#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-chain-view.h"

#include <vector>

/// The Drill Down style: every opened level is a box below the previous one, each
/// indented and a shade darker, headed by the folder it shows; all levels stay visible.
/// A click on a folder plate opens it as the next level, on the open plate closes it and
/// everything below; files do nothing. Every change rebuilds every box from disk (80
/// items a level). Main thread.
class AccordionView final : public PeekChainView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccordionView)

public:
    /// The view of the level-0 `items`, `width` wide, laid out once.
    AccordionView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    /// Rebuilds every box from the chain; with `animateLast` the newest one slides in.
    void relayout(bool animateLast) override;

private:
    int m_width;
};
