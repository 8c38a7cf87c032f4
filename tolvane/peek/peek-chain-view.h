#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-style-view.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The body shared by the styles that keep every opened level on screen (Drill Down,
/// Columns Drill, Rows Drill, Row Expand): the level-0 items and the chain of opened
/// folders, `chain[k]` being the folder opened at level k, so that n folders show n + 1
/// levels. A click on a plate goes through `pick`; every change lays the whole view out
/// again through `relayout`, which reads every shown level from disk. Main thread.
class PeekChainView : public PeekStyleView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekChainView)

public:
    const std::vector<LabItem>& chain() const { return m_chain; }

    /// The click on `item` shown at level `level`: the open plate closes its level and
    /// every deeper one (laid out without animation); another folder replaces them with
    /// its own level (laid out with the newcomer animation); a file does nothing.
    void pick(const LabItem& item, std::size_t level);
    /// Rebuilds every piece from the chain; with `animate` the newest level comes in.
    virtual void relayout(bool animate) = 0;

protected:
    PeekChainView(std::vector<LabItem> items, const QRect& frame, QWidget* parent);

    /// The items of level `level`, read afresh: the level-0 items, else the first
    /// `limit` children of the folder opened one level up.
    std::vector<LabItem> levelItems(std::size_t level, std::size_t limit) const;
    /// The path of the plate ringed at `level`: the folder opened there, if any.
    std::optional<std::string> openPath(std::size_t level) const;
    /// The click of a plate at `level`, holding the view weakly.
    std::function<void(const LabItem&)> pickAt(std::size_t level);

private:
    std::vector<LabItem> m_items;
    std::vector<LabItem> m_chain;
};
