#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-style-view.h"

#include <QPointer>

#include <functional>
#include <vector>

/// The Card Stack style: every opened level slides up as a card over the previous ones,
/// whose 34 pt headers stay visible above it; a click on a header lower in the stack
/// slides the cards above it down and away. Only the top card shows plates. A click on a
/// folder plate pushes its card; files do nothing. Clicks on cards that are moving are
/// ignored, so the trail always holds a folder and its children. Every change rebuilds
/// every card from disk (80 items a level). Main thread.
class CardStackView final : public PeekStyleView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardStackView)

public:
    /// The view of the level-0 `items`, `width` × 740 and empty until it is shown.
    CardStackView(std::vector<LabItem> items, int width, QWidget* parent = nullptr);

    /// The opened folders, the last one on the top card.
    const std::vector<LabItem>& trail() const { return m_trail; }
    /// The cards from the bottom one (the top level) up, as last laid out.
    const std::vector<QPointer<FlippedView>>& cards() const { return m_cards; }

    /// A click on `item` on the card of level `level`.
    void push(const LabItem& item, std::size_t level);
    /// A click on the header of card `level`: the cards above it slide away and it
    /// becomes the top card.
    void pop(std::size_t level);
    /// Rebuilds every card from the trail; with `animateNew` the top card slides up.
    void relayout(bool animateNew);

protected:
    /// Entering a window: the view takes the floor height and lays out.
    void enteredWindow() override;

private:
    std::vector<LabItem> m_items;
    std::vector<LabItem> m_trail;
    std::vector<QPointer<FlippedView>> m_cards;
};

/// One card at `frame` in `parent`: white with a darker border when `top`, light grey
/// otherwise; a 34 pt header (title, "  ·  ", the count and " items") whose click calls
/// `back`, its title kept within the `shown` points that the card above leaves uncovered;
/// only the top card holds the tiles of `items` (a click calls `pick(item)`), scrolling up
/// and down.
FlippedView* cardStackCard(const QString& title, const std::vector<LabItem>& items, const QRect& frame,
                           bool top, std::function<void(const LabItem&)> pick, std::function<void()> back,
                           QWidget* parent, int shown = 34);
