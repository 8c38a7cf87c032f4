#pragma once

#include "tolvane/peek/flipped-view.h"

#include <QPointer>
#include <string>
#include <vector>

class QParallelAnimationGroup;
class ReorderBar;

/// One draggable pill of the style order editor: "≡  " and the title, 24 high, as wide as
/// the title in the 11 pt medium font + 34. Pressing it grabs it (it comes to the front,
/// tinted with the accent colour); dragging moves it along its bar, which reorders; the
/// release lets the chips settle. Main thread.
class ReorderChip final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReorderChip)

public:
    /// A chip of `title` for `bar` (held weakly), parented to the bar.
    ReorderChip(const std::string& title, ReorderBar* bar);

    const std::string& title() const { return m_title; }
    /// The pointer's x inside the chip when the drag began (0 before).
    int grab() const { return m_grab; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string m_title;
    QPointer<ReorderBar> m_bar;
    int m_grab = 0;
};

/// The editor of the style order: one chip per title in a row, 6 apart from x 4, the bar
/// 30 high and as wide as its chips need. The chips' order is the result (`names`);
/// nothing is written here. Main thread.
class ReorderBar final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReorderBar)

public:
    static constexpr int gap = 6;

    /// One chip per title, in the given order (a title given twice gets two chips).
    explicit ReorderBar(const std::vector<std::string>& names, QWidget* parent = nullptr);
    ~ReorderBar() override;

    const std::vector<ReorderChip*>& chips() const { return m_chips; }
    /// The chips' titles in their current order.
    std::vector<std::string> names() const;

    /// Moves `chip` to `x` at once (kept inside the bar) and, when its centre has passed
    /// a neighbour's slot centre, moves it to its new place in the order and slides the
    /// others aside; the dragged chip stays under the pointer.
    void drag(ReorderChip* chip, int x);
    /// Lets every chip slide into its slot.
    void drop(ReorderChip* chip);
    /// Stops the chips' slide where it is (a new drag takes over from there).
    void stopSlide();

    /// The x of each chip's slot, in `chips` order.
    std::vector<int> slots() const;

private:
    void place(const ReorderChip* except, bool animated);

    std::vector<ReorderChip*> m_chips;
    QPointer<QParallelAnimationGroup> m_slide;
};
