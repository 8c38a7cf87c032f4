#pragma once

#include "tolvane/platform/ui/collection-view.h"

#include <optional>
#include <utility>
#include <vector>

/// The card backgrounds of the icon view: one behind each run of sections that share a
/// card, below the headers and items. A run's rectangle spans from the top of its first
/// header (12 lower for the view's first section, whose extra top space stays outside)
/// to 12 below its last item, 12 in from each side of the view. Keeps nothing: each
/// layout of the view asks again. Main thread.
class IconCardLayout final : public CollectionDecorator {
public:
    /// The runs of equal `card` among the sections of the view's source; none when its
    /// delegate is no `IconSource` or has no sections.
    static std::vector<std::pair<int, int>> cards(const CollectionView& view);
    /// The card rectangle of the sections `first` to `last` of `layout` in `view`, or
    /// none when they have neither header nor items.
    static std::optional<QRectF> span(const CollectionView& view, const CollectionLayout& layout, int first,
                                      int last);

    std::vector<CollectionDecoration> decorations(const CollectionView& view,
                                                  const CollectionLayout& layout) const override;
    void paint(QPainter& painter, const CollectionDecoration& decoration, const QRectF& frame) const override;
};
