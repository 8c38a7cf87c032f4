/*
 * Computes the rectangles of a sectioned collection and answers queries on them. layout()
 * normalises each spec and sets the sections one after another, while layoutUniform or
 * layoutVaried places the items relative to the section's itemsOrigin. No item rectangle is
 * stored: itemFrame derives it from the column and line steps, or from the lines and left edges.
 * Rectangle queries find their first section by binary search, collect narrows the items down, and
 * itemFrame has the last word. Queries read m_direction again, so after setDirection layout() must
 * run before the next query.
 */
#include "tolvane/platform/ui/collection-layout.h"

#include <algorithm>
#include <cmath>

namespace {

/// floor(value / step) as an index within [0, last]; 0 for a step that is no step.
int indexAt(double value, double step, int last)
{
    // Written as a negation so that a NaN step also ends here instead of reaching the division.
    if (!(step > 0) || last <= 0)
        return 0;
    const double index = std::floor(value / step);
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined. With step 110 and last 5, 250 gives 2, -30 gives 0 and 9000 gives 5.
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(last)));
}

} // namespace

void CollectionLayout::layout(std::vector<CollectionSectionSpec> sections, double extent)
{
    extent = std::max(0.0, extent);
    m_sections.clear();
    m_sections.reserve(sections.size());
    // `along` is where the next section starts in the direction of stacking; `across` is the
    // widest extent met so far, never less than the given one.
    double along = 0;
    double across = extent;
    const bool vertical = m_direction == Direction::vertical;
    for (CollectionSectionSpec& spec : sections) {
        Section section;
        section.spec = std::move(spec);
        CollectionSectionSpec& s = section.spec;
        // The spec is normalised before uniform() is asked below. Missing sizes are filled with
        // itemSize and surplus ones dropped, so itemSizes can be indexed by any valid item. With a
        // count of 0 the list becomes empty and the section counts as uniform.
        s.itemCount = std::max(0, s.itemCount);
        if (!s.itemSizes.empty())
            s.itemSizes.resize(static_cast<std::size_t>(s.itemCount), s.itemSize);
        if (!vertical)
            s.headerHeight = 0;
        const QMarginsF& in = s.insets;
        if (vertical) {
            section.header = QRectF(0, along, extent, std::max(0.0, s.headerHeight));
            section.itemsOrigin = QPointF(in.left(), along + section.header.height() + in.top());
        } else {
            section.header = QRectF(along, 0, 0, 0);
            section.itemsOrigin = QPointF(along + in.left(), in.top());
        }
        const double avail = extent - in.left() - in.right();
        const QSizeF items = section.uniform() ? layoutUniform(section, avail) : layoutVaried(section, avail);
        if (vertical) {
            // With a header of 30, a top inset of 8, items 290 high and a bottom inset of 12, a
            // section at 0 has its items at 38 and ends at 340. The next one starts exactly there,
            // so frames follow each other without gaps, which the binary search in
            // firstSectionAfter builds on.
            const double bottom = section.itemsOrigin.y() + items.height() + in.bottom();
            // An item wider than the line widens the frame beyond the extent, and through `across`
            // the whole content.
            section.frame =
                QRectF(0, along, std::max(extent, in.left() + items.width() + in.right()), bottom - along);
            along = bottom;
            across = std::max(across, section.frame.width());
        } else {
            const double right = section.itemsOrigin.x() + items.width() + in.right();
            section.frame =
                QRectF(along, 0, right - along, std::max(extent, in.top() + items.height() + in.bottom()));
            along = right;
            across = std::max(across, section.frame.height());
        }
        m_sections.push_back(std::move(section));
    }
    m_contentSize = vertical ? QSizeF(across, along) : QSizeF(along, across);
}

QSizeF CollectionLayout::layoutUniform(Section& section, double avail) const
{
    const CollectionSectionSpec& s = section.spec;
    const double w = std::max(0.0, s.itemSize.width());
    const double h = std::max(0.0, s.itemSize.height());
    const double spacing = std::max(0.0, s.itemSpacing);
    const int n = s.itemCount;
    if (m_direction == Direction::horizontal) {
        // One column per item keeps the section on a single line. The minimum of 1 matters for
        // empty sections too, as columns is used as a divisor.
        section.columns = std::max(1, n);
        section.columnStep = w + spacing;
    } else {
        const double step = w + spacing;
        // n columns need n widths but only n - 1 spacings, hence the spacing added to avail. For
        // avail 500, width 100 and spacing 10 this is floor(510 / 110) = 4 columns; the step then
        // grows from 110 to 400 / 3 = 133.3, so the fourth column runs from 400 to 500.
        const double fit = step > 0 ? std::floor((avail + spacing) / step) : 1;
        section.columns = static_cast<int>(std::clamp(fit, 1.0, 1e6));
        // The columns spread over the whole line: the first at its left edge, the last
        // at its right edge.
        section.columnStep = section.columns > 1 ? std::max(step, (avail - w) / (section.columns - 1)) : step;
    }
    section.lineStep = h + std::max(0.0, s.lineSpacing);
    if (n == 0)
        return {0, 0};
    // Rounds up: 10 items in 4 columns take 3 lines. At 90 high with a line spacing of 10 that
    // makes 3 * 90 + 2 * 10 = 290, as no spacing follows the last line.
    const int lines = (n + section.columns - 1) / section.columns;
    const int wide = std::min(n, section.columns);
    return {(wide - 1) * section.columnStep + w, lines * h + (lines - 1) * (section.lineStep - h)};
}

QSizeF CollectionLayout::layoutVaried(Section& section, double avail) const
{
    const CollectionSectionSpec& s = section.spec;
    const double spacing = std::max(0.0, s.itemSpacing);
    const double lineSpacing = std::max(0.0, s.lineSpacing);
    const bool wraps = m_direction == Direction::vertical;
    section.lefts.resize(s.itemSizes.size());
    section.lines.clear();
    double x = 0;
    double width = 0;
    Line line;
    for (std::size_t i = 0; i < s.itemSizes.size(); ++i) {
        const QSizeF size = s.itemSizes[i];
        // The test on x keeps an item wider than avail on the line it starts, rather than leaving
        // an empty line before it. With avail 300, spacing 10 and widths 100, 150 and 80, the
        // items start at 0 and 110; the third would span 270 to 350 and so opens a new line at 0.
        if (wraps && x > 0 && x + size.width() > avail) {
            section.lines.push_back(line);
            line = Line{static_cast<int>(i), line.y + line.height + lineSpacing, 0};
            x = 0;
        }
        section.lefts[i] = x;
        width = std::max(width, x + std::max(0.0, size.width()));
        x += std::max(0.0, size.width()) + spacing;
        line.height = std::max(line.height, size.height());
    }
    if (s.itemSizes.empty())
        return {0, 0};
    // The loop stores a line only when the next one opens, so the last is still pending here.
    section.lines.push_back(line);
    return {width, line.y + line.height};
}

int CollectionLayout::itemCount(int section) const
{
    if (section < 0 || section >= sectionCount())
        return 0;
    return m_sections[static_cast<std::size_t>(section)].spec.itemCount;
}

QRectF CollectionLayout::headerFrame(int section) const
{
    if (section < 0 || section >= sectionCount())
        return {};
    return m_sections[static_cast<std::size_t>(section)].header;
}

QRectF CollectionLayout::sectionFrame(int section) const
{
    if (section < 0 || section >= sectionCount())
        return {};
    return m_sections[static_cast<std::size_t>(section)].frame;
}

QRectF CollectionLayout::itemFrame(CollectionIndex index) const
{
    if (index.section < 0 || index.section >= sectionCount())
        return {};
    const Section& section = m_sections[static_cast<std::size_t>(index.section)];
    const CollectionSectionSpec& s = section.spec;
    if (index.item < 0 || index.item >= s.itemCount)
        return {};
    if (section.uniform()) {
        const int line = index.item / section.columns;
        const int column = index.item % section.columns;
        return QRectF(section.itemsOrigin.x() + column * section.columnStep,
                      section.itemsOrigin.y() + line * section.lineStep, s.itemSize.width(),
                      s.itemSize.height());
    }
    // Finds the first line that starts after the item; the one before it holds the item. With
    // lines starting at items 0, 4 and 7, item 5 finds the 7 and steps back to the 4. The first
    // line starts at item 0, so there is always a line to step back to.
    const auto after = std::upper_bound(section.lines.begin(), section.lines.end(), index.item,
                                        [](int item, const Line& line) { return item < line.first; });
    const Line& line = *(after - 1);
    const QSizeF size = s.itemSizes[static_cast<std::size_t>(index.item)];
    return QRectF(section.itemsOrigin.x() + section.lefts[static_cast<std::size_t>(index.item)],
                  section.itemsOrigin.y() + line.y + (line.height - size.height()) / 2, size.width(),
                  size.height());
}

std::size_t CollectionLayout::firstSectionAfter(double from) const
{
    const bool vertical = m_direction == Direction::vertical;
    // A section that ends exactly at `from` is passed over. When every section ends by then, the
    // result equals the number of sections and the callers' loops do not run.
    const auto found =
        std::partition_point(m_sections.begin(), m_sections.end(), [&](const Section& section) {
            return (vertical ? section.frame.bottom() : section.frame.right()) <= from;
        });
    return static_cast<std::size_t>(found - m_sections.begin());
}

void CollectionLayout::collect(const Section& section, int index, const QRectF& rect,
                               std::vector<CollectionIndex>& out) const
{
    const CollectionSectionSpec& s = section.spec;
    if (s.itemCount == 0)
        return;
    const QRectF local = rect.translated(-section.itemsOrigin);
    if (section.uniform()) {
        const int lines = (s.itemCount + section.columns - 1) / section.columns;
        const int firstLine = indexAt(local.top() - s.itemSize.height(), section.lineStep, lines - 1);
        const int lastLine = indexAt(local.bottom(), section.lineStep, lines - 1);
        const int firstColumn =
            indexAt(local.left() - s.itemSize.width(), section.columnStep, section.columns - 1);
        const int lastColumn = indexAt(local.right(), section.columnStep, section.columns - 1);
        for (int line = firstLine; line <= lastLine; ++line)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const int item = line * section.columns + column;
                // The last line may be partly filled, and its further columns hold no items
                // either.
                if (item >= s.itemCount)
                    break;
                if (itemFrame({index, item}).intersects(rect))
                    out.push_back({index, item});
            }
        return;
    }
    // Lines are stored top to bottom, so their lower edges ascend and the search may halve them.
    auto line = std::partition_point(section.lines.begin(), section.lines.end(),
                                     [&](const Line& l) { return l.y + l.height <= local.top(); });
    for (; line != section.lines.end() && line->y < local.bottom(); ++line) {
        const int end = line + 1 == section.lines.end() ? s.itemCount : (line + 1)->first;
        const auto lefts = section.lefts.begin();
        // The parameter must stay a reference: the item's index is worked out from the address of
        // the element inside lefts, and a copy would have another address.
        auto first = std::partition_point(lefts + line->first, lefts + end, [&](const double& left) {
            const auto item = static_cast<std::size_t>(&left - section.lefts.data());
            return left + s.itemSizes[item].width() <= local.left();
        });
        for (auto it = first; it != lefts + end && *it < local.right(); ++it) {
            const int item = static_cast<int>(it - lefts);
            // Items are centred on their line, so a low one can miss a rectangle that meets the
            // line.
            if (itemFrame({index, item}).intersects(rect))
                out.push_back({index, item});
        }
    }
}

std::vector<CollectionIndex> CollectionLayout::itemsIn(const QRectF& rect) const
{
    std::vector<CollectionIndex> out;
    const bool vertical = m_direction == Direction::vertical;
    const double end = vertical ? rect.bottom() : rect.right();
    for (std::size_t i = firstSectionAfter(vertical ? rect.top() : rect.left()); i < m_sections.size(); ++i) {
        const QRectF& frame = m_sections[i].frame;
        // Later sections start further along still, so the first one starting at or past the end
        // closes the search.
        if ((vertical ? frame.top() : frame.left()) >= end)
            break;
        collect(m_sections[i], static_cast<int>(i), rect, out);
    }
    return out;
}

std::vector<int> CollectionLayout::sectionsIn(const QRectF& rect) const
{
    std::vector<int> out;
    const bool vertical = m_direction == Direction::vertical;
    for (std::size_t i = firstSectionAfter(vertical ? rect.top() : rect.left()); i < m_sections.size(); ++i) {
        const QRectF& frame = m_sections[i].frame;
        if ((vertical ? frame.top() : frame.left()) >= (vertical ? rect.bottom() : rect.right()))
            break;
        if (frame.intersects(rect))
            out.push_back(static_cast<int>(i));
    }
    return out;
}

std::vector<int> CollectionLayout::headersIn(const QRectF& rect) const
{
    std::vector<int> out;
    // A header of height 0 meets no rectangle, so sections without a header drop out here.
    for (int section : sectionsIn(rect))
        if (m_sections[static_cast<std::size_t>(section)].header.intersects(rect))
            out.push_back(section);
    return out;
}

std::optional<CollectionIndex> CollectionLayout::itemAt(const QPointF& point) const
{
    // QRectF::intersects is false for a rectangle without area, so the point is widened to a tiny
    // square for the search. contains() then tests the exact point, which discards a neighbour
    // that only the square touched.
    const QRectF probe(point.x() - 0.01, point.y() - 0.01, 0.02, 0.02);
    for (const CollectionIndex& index : itemsIn(probe))
        if (itemFrame(index).contains(point))
            return index;
    return std::nullopt;
}

QRectF CollectionLayout::runExtent(int first, int last) const
{
    QRectF extent;
    // `first` below 0 and `last` past the end are cut to the sections that exist. Sections with
    // neither header nor items leave the extent as it was.
    for (int section = std::max(0, first); section <= last && section < sectionCount(); ++section) {
        const Section& s = m_sections[static_cast<std::size_t>(section)];
        if (s.header.height() > 0)
            extent = extent.isNull() ? s.header : extent.united(s.header);
        if (s.spec.itemCount > 0) {
            const QRectF items = itemFrame({section, 0}).united(itemFrame({section, s.spec.itemCount - 1}));
            extent = extent.isNull() ? items : extent.united(items);
        }
    }
    return extent;
}

std::vector<std::pair<int, int>> CollectionLayout::runs(const std::vector<int>& keys)
{
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int index = static_cast<int>(i);
        // Only neighbours are compared: {3, 3, 5, 3} gives (0,1), (2,2) and (3,3). The test on i
        // keeps back() from being called on an empty list.
        if (i > 0 && keys[i] == keys[i - 1])
            out.back().second = index;
        else
            out.emplace_back(index, index);
    }
    return out;
}
