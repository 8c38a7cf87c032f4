#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-chain-view.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The Rows Drill style: Columns Drill turned sideways. Every opened level is a shelf
/// below the previous one, a shade darker, whose plates scroll sideways. A click on a
/// folder adds its shelf below, on the open plate closes it and the shelves below; files
/// do nothing. Every change rebuilds every shelf from disk (120 items a level). Main thread.
class RowsDrillView final : public PeekChainView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowsDrillView)

public:
    /// The view of the level-0 `items`, `width` wide, laid out once.
    RowsDrillView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    /// Rebuilds every shelf from the chain; with `animateLast` the newest one slides in.
    void relayout(bool animateLast) override;

private:
};

/// One shelf `width` wide at (8, 0) in `parent`: a card titled `title` with its count,
/// shaded for `level`, holding the drill tiles of `items` in one row that scrolls
/// sideways; the tile whose path equals `selected` is ringed; a click calls `pick(item)`.
FlippedView* rowsDrillShelf(const QString& title, const std::vector<LabItem>& items, int level, int width,
                            const std::optional<std::string>& selected,
                            std::function<void(const LabItem&)> pick, QWidget* parent);
