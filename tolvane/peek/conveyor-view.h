#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-style-view.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The Conveyor style: two panes under a breadcrumb, a folder on the left and the
/// contents of the folder picked in it on the right. Picking a folder on the left fades
/// in its contents on the right; picking one on the right slides the belt one pane to the
/// left; a breadcrumb entry jumps back to that folder. Files do nothing. Clicks on panes
/// that are sliding are ignored, so the trail always holds a folder and its children.
/// Panes read their folders from disk (80 items). Main thread.
class ConveyorView final : public PeekStyleView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConveyorView)

public:
    /// The view of the level-0 `items`, `width` × 740 and empty until it is shown.
    ConveyorView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    /// The folders shifted off to the left, and the folder the right pane shows.
    const std::vector<LabItem>& trail() const { return m_trail; }
    const std::optional<LabItem>& selected() const { return m_selected; }
    QWidget* leftPane() const { return m_left; }
    QWidget* rightPane() const { return m_right; }

    /// The items of the left pane: the last shifted folder's, else the top level.
    std::vector<LabItem> leftItems() const;
    /// Rebuilds the breadcrumb and both panes from the trail and the selection.
    void layoutPanes();
    /// A click on `item` in the left pane: its contents fade in on the right.
    void pickLeft(const LabItem& item);
    /// A click on `item` in the right pane: the belt slides one pane to the left.
    void shift(const LabItem& item);
    /// A click on breadcrumb entry `index` (0 is "Top").
    void jump(std::size_t index);

protected:
    /// Entering a window: the view takes the floor height and lays out.
    void enteredWindow() override;

private:
    /// A new right pane for the selection (or the hint to pick one), in the right slot.
    FlippedView* makeRightPane();
    bool sliding() const;

    std::vector<LabItem> m_items;
    std::vector<LabItem> m_trail;
    std::optional<LabItem> m_selected;
    QPointer<FlippedView> m_left;
    QPointer<FlippedView> m_right;
    QPointer<FlippedView> m_crumb;
};

/// A Conveyor pane at `frame` in `parent`: a white card titled with `title` and the count,
/// holding the drill tiles of `items` scrolling up and down; the tile whose path equals
/// `selected` is ringed; a click calls `pick(item)`.
FlippedView* conveyorPane(const QString& title, const std::vector<LabItem>& items, const QRect& frame,
                          const std::optional<std::string>& selected,
                          std::function<void(const LabItem&)> pick, QWidget* parent);
