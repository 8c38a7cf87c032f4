/*
 * Keeps the chain of opened folders and turns clicks into changes of it. `pickAt` gives a plate
 * its click, `pick` applies the click to the chain and calls `relayout`, and `levelItems` and
 * `openPath` read the chain for one level.
 */
#include "tolvane/peek/peek-chain-view.h"

#include "tolvane/peek/peek-trail.h"

#include <QPointer>

PeekChainView::PeekChainView(std::vector<LabItem> items, const QRect& frame, QWidget* parent)
    : PeekStyleView(frame, parent), m_items(std::move(items))
{
}

void PeekChainView::pick(const LabItem& item, std::size_t level)
{
    const PeekPick result = peekChainPick(m_chain, level, item);
    if (result != PeekPick::ignored)
        relayout(result == PeekPick::opened);
}

// With two folders open, level 2 lists the second one's children and level 3 is empty.
std::vector<LabItem> PeekChainView::levelItems(std::size_t level, std::size_t limit) const
{
    if (level == 0 || level > m_chain.size())
        return level == 0 ? m_items : std::vector<LabItem>{};
    return labChildItems(m_chain[level - 1].path, limit);
}

std::optional<std::string> PeekChainView::openPath(std::size_t level) const
{
    return level < m_chain.size() ? std::optional<std::string>(m_chain[level].path) : std::nullopt;
}

std::function<void(const LabItem&)> PeekChainView::pickAt(std::size_t level)
{
    const QPointer<PeekChainView> self(this);
    return [self, level](const LabItem& item) {
        if (self)
            self->pick(item, level);
    };
}
