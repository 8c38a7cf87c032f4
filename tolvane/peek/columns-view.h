#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-chain-view.h"

#include <QPointer>

#include <vector>

/// The Columns Drill style: side-by-side columns of plates, one per opened level on a
/// 282 pitch, each a shade darker; a click on a folder slides in its column to the right.
/// The view grows wider than it was built with whole columns, and the scroll area around
/// it scrolls sideways to reach them. A click on the open plate closes its column and
/// those right of it; files do nothing. Every change rebuilds every column from disk (80
/// items a level). Main thread.
class ColumnsView final : public PeekChainView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnsView)

public:
    /// The view of the level-0 `items`, at least `minWidth` wide, laid out once.
    ColumnsView(std::vector<LabItem> items, int minWidth, QWidget* parent = nullptr);

    /// Rebuilds every column from the chain; with `animateLast` the newest one slides in.
    void relayout(bool animateLast) override;

protected:
    /// Entering a window (the mode view's scroll area once on screen) turns on the
    /// enclosing scroll area's horizontal scroll bar and lays out again.
    void enteredWindow() override;

private:
    int m_minWidth;
};
