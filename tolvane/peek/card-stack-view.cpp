/*
 * Shows a folder trail as overlapping cards. A click on a plate of the top card adds a folder and
 * lays out at once; a click on a lower header cuts the trail, slides the cards above away and lays
 * out when that ends. In between, there are more cards than the trail calls for, so both handlers
 * check the level against the trail and the cards.
 */
#include "tolvane/peek/card-stack-view.h"

#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/lab-card.h"
#include "tolvane/peek/peek-button.h"
#include "tolvane/peek/peek-label.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-geometry.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/peek-tiles.h"
#include "tolvane/platform/ui/ui-style.h"

#include <algorithm>

FlippedView* cardStackCard(const QString& title, const std::vector<LabItem>& items, const QRect& frame,
                           bool top, std::function<void(const LabItem&)> pick, std::function<void()> back,
                           QWidget* parent, int shown)
{
    auto* card = new FlippedView(frame, parent);
    LabLook look = labCardLook(20, top ? labWhite(1) : labWhite(0.955));
    look.borderColor = QColor::fromRgbF(0, 0, 0, top ? 0.18F : 0.1F);
    card->setLook(look);
    auto* header = new PeekButton(QRect(0, 0, frame.width(), static_cast<int>(cardStackHeader)), card);
    header->onClick = std::move(back);
    const int titleY = static_cast<int>(cardStackTitleY(shown));
    peekLabel(header, QRect(18, titleY, std::max(frame.width() - 36, 0), 18),
              peekLevelTitle(title, items.size()), uiSystemFont(13, QFont::Bold),
              top ? uiLabelColor() : uiSecondaryLabelColor());
    if (top) {
        const QRect area = peekPaneScroll(frame.size()).toRect();
        peekTileScroll(card, area, peekDrillGrid(items, area.width(), std::nullopt, std::move(pick)),
                       Qt::Vertical);
    }
    return card;
}

CardStackView::CardStackView(std::vector<LabItem> items, int width, QWidget* parent)
    : PeekStyleView(QRect(0, 0, width, 740), parent), m_items(std::move(items))
{
}

void CardStackView::enteredWindow()
{
    // The height is set first because the card frames are computed from it.
    resize(width(), static_cast<int>(labFloorHeight(this)));
    relayout(false);
}

void CardStackView::push(const LabItem& item, std::size_t level)
{
    // Only the top card's plates push, and not while that card is still moving: a card
    // sliding away belongs to a level the trail no longer holds.
    if (level != m_trail.size() || level >= m_cards.size() || isMoving(m_cards[level]) || !item.isDir)
        return;
    m_trail.push_back(item);
    relayout(true);
}

void CardStackView::pop(std::size_t level)
{
    // The top card's level equals the trail's length, so a click on its header ends here: with two
    // folders open, level 2 does nothing while 0 and 1 pop.
    if (level >= m_trail.size() || level >= m_cards.size() || isMoving(m_cards[level]))
        return;
    std::vector<Slide> away;
    for (std::size_t i = level + 1; i < m_cards.size(); ++i)
        if (FlippedView* card = m_cards[i])
            away.push_back(Slide{card, QRect(QPoint(card->x(), height()), card->size())});
    // Cut before the slide ends, so that a click on a departing card finds a level above the
    // trail's length and is dropped.
    m_trail.resize(level);
    // The view may be gone when the slide ends; the guarded pointer then makes the callback do
    // nothing.
    const QPointer<CardStackView> self(this);
    slide(away, 0.3, [self] {
        if (self)
            self->relayout(false);
    });
}

void CardStackView::relayout(bool animateNew)
{
    discardContents();
    m_cards.clear();
    const std::size_t n = m_trail.size();
    const std::vector<QRectF> frames = cardStackFrames(width(), height(), static_cast<int>(n));
    const QPointer<CardStackView> self(this);
    for (std::size_t i = 0; i <= n; ++i) {
        // Every card is read, also those whose plates are hidden, for their counts.
        const std::vector<LabItem> items = i == 0 ? m_items : labChildItems(m_trail[i - 1].path, 80);
        const QString title = i == 0 ? QStringLiteral("Top") : labText(m_trail[i - 1].name);
        // The next card covers this one from its own top edge down, so the distance between the
        // two tops is the strip left for the title. The top card has no next frame and takes 34.
        FlippedView* card = cardStackCard(
            title, items, frames[i].toRect(), i == n,
            [self, i](const LabItem& item) {
                if (self)
                    self->push(item, i);
            },
            [self, i] {
                if (self)
                    self->pop(i);
            },
            this, i < n ? static_cast<int>(frames[i + 1].y() - frames[i].y()) : 34);
        card->show();
        m_cards.emplace_back(card);
    }
    if (animateNew) {
        FlippedView* top = m_cards.back();
        // The offset reaches from the card's top to the bottom of the view: for y 68 in a view 740
        // high it is 672.
        slideIn(top, QPoint(0, height() - top->y()), false, 0.4);
    }
}

namespace {

const PeekStyleViewRegistrar s_registrar("Card Stack", [](const std::vector<LabItem>& items, int width) {
    return new CardStackView(items, width);
});

} // namespace
