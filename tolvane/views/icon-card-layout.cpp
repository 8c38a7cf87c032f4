/*
 * Works out where the card backgrounds go by grouping neighbouring sections with equal card
 * numbers and measuring each group in the finished layout. The view asks for the rectangles first
 * and has each one painted afterwards.
 */
#include "tolvane/views/icon-card-layout.h"

#include "tolvane/views/icon-card-view.h"
#include "tolvane/views/icon-source.h"

std::vector<std::pair<int, int>> IconCardLayout::cards(const CollectionView& view)
{
    const auto* source = dynamic_cast<const IconSource*>(view.collectionDelegate());
    if (source == nullptr)
        return {};
    std::vector<int> keys;
    keys.reserve(source->secs().size());
    for (const IconSec& sec : source->secs())
        keys.push_back(sec.card);
    return CollectionLayout::runs(keys);
}

std::optional<QRectF> IconCardLayout::span(const CollectionView& view, const CollectionLayout& layout,
                                           int first, int last)
{
    const QRectF extent = layout.runExtent(first, last);
    if (extent.isNull())
        return std::nullopt;
    // For a first section reaching from 0 to 300, the card starts at 12 and is 300 high, so it
    // ends at 312, 12 below the items.
    const double top = extent.top() + (first == 0 ? 12 : 0);
    return QRectF(12, top, view.layoutExtent() - 24, extent.bottom() - top + 12);
}

std::vector<CollectionDecoration> IconCardLayout::decorations(const CollectionView& view,
                                                              const CollectionLayout& layout) const
{
    std::vector<CollectionDecoration> out;
    const std::vector<std::pair<int, int>> runs = cards(view);
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (const std::optional<QRectF> frame = span(view, layout, runs[i].first, runs[i].second))
            out.push_back({*frame, static_cast<int>(i)});
    return out;
}

void IconCardLayout::paint(QPainter& painter, const CollectionDecoration&, const QRectF& frame) const
{
    IconCardView::paint(painter, frame);
}
