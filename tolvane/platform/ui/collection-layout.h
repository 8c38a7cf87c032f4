#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <utility>
#include <vector>

/// One item of a collection: its section and its index in that section.
struct CollectionIndex {
    int section = 0;
    int item = 0;
    friend bool operator==(const CollectionIndex&, const CollectionIndex&) = default;
};

/// What a collection layout needs to know of one section. Sizes are in logical pixels.
struct CollectionSectionSpec {
    int itemCount = 0;
    /// The size of every item, unless `itemSizes` is given.
    QSizeF itemSize{100, 90};
    /// One size per item; when not empty it replaces `itemSize` and must hold `itemCount`
    /// sizes. Lines then break where the next item no longer fits.
    std::vector<QSizeF> itemSizes;
    /// The header's height across the whole width above the section's items; 0 for none.
    /// Horizontal layouts have no headers.
    double headerHeight = 0;
    /// Space around the items, below the header.
    QMarginsF insets;
    /// Space between two lines of items.
    double lineSpacing = 10;
    /// Least space between two items of a line.
    double itemSpacing = 10;
};

/// The flow layout of a collection of sections, with no widget code: from the sections'
/// item counts and sizes, header heights, insets and spacings it gives the frames of items
/// and headers, the extent of each section and of runs of sections, and the items that
/// meet a rectangle (by binary search over sections, lines and columns, never a walk over
/// the items). Coordinates grow right and down from the content's top left corner.
///
/// A vertical layout stacks its sections top to bottom; each puts its header across the
/// width, then its items in lines that wrap at the width less the insets. Items of equal
/// size stand in columns spread evenly over the line (at least `itemSpacing` apart), the
/// last line keeping the columns of the others. Items of different sizes are packed left
/// to right, each line as high as its tallest item, items centred on it.
///
/// A horizontal layout puts all the items of a section in one line that never wraps, and
/// the sections side by side; it is the layout of a strip scrolling sideways.
///
/// Laying out costs one step per section for items of equal size and one per item
/// otherwise. Any thread, one thread at a time.
class CollectionLayout final {
public:
    enum class Direction { vertical, horizontal };

    explicit CollectionLayout(Direction direction = Direction::vertical) : m_direction(direction) {}

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }

    /// Lays out `sections` in a content `extent` wide (vertical) or high (horizontal),
    /// replacing the earlier layout.
    void layout(std::vector<CollectionSectionSpec> sections, double extent);

    int sectionCount() const { return static_cast<int>(m_sections.size()); }
    int itemCount(int section) const;
    /// The whole content: at least the extent across, and to the end of the last section
    /// along the direction.
    QSizeF contentSize() const { return m_contentSize; }

    /// The header of `section` across the width; an empty rectangle for no header.
    QRectF headerFrame(int section) const;
    /// The frame of an item; an empty rectangle for an index that does not exist.
    QRectF itemFrame(CollectionIndex index) const;
    /// The space of `section` from the top of its header to the end of its bottom inset
    /// (horizontal: from its left inset to the end of its right one).
    QRectF sectionFrame(int section) const;
    /// The spec the section was laid out with.
    const CollectionSectionSpec& spec(int section) const
    {
        return m_sections[static_cast<std::size_t>(section)].spec;
    }

    /// The items whose frames meet `rect`, by section, then line, then column.
    std::vector<CollectionIndex> itemsIn(const QRectF& rect) const;
    /// The sections whose header frames meet `rect`, in order.
    std::vector<int> headersIn(const QRectF& rect) const;
    /// The sections whose frames meet `rect`, in order.
    std::vector<int> sectionsIn(const QRectF& rect) const;
    /// The item under `point`, if any; the spaces between items belong to none.
    std::optional<CollectionIndex> itemAt(const QPointF& point) const;

    /// The union of the header frames and of the first and last item frames of the
    /// sections `first` to `last` that exist; a null rectangle when they give none.
    QRectF runExtent(int first, int last) const;

    /// The runs of equal neighbours in `keys`, as first and last index of each run.
    static std::vector<std::pair<int, int>> runs(const std::vector<int>& keys);

private:
    struct Line {
        int first = 0;
        double y = 0;
        double height = 0;
    };
    struct Section {
        CollectionSectionSpec spec;
        QRectF frame;
        QRectF header;
        QPointF itemsOrigin;
        // Items of one size: columns `columnStep` apart, lines `lineStep` apart.
        int columns = 1;
        double columnStep = 0;
        double lineStep = 0;
        // Items of several sizes: the lines and every item's left edge.
        std::vector<Line> lines;
        std::vector<double> lefts;
        bool uniform() const { return spec.itemSizes.empty(); }
    };

    /// Places the items of `section` in `avail` across; gives the size they take.
    QSizeF layoutUniform(Section& section, double avail) const;
    QSizeF layoutVaried(Section& section, double avail) const;
    /// The first section whose frame ends after `from` along the direction.
    std::size_t firstSectionAfter(double from) const;
    void collect(const Section& section, int index, const QRectF& rect,
                 std::vector<CollectionIndex>& out) const;

    Direction m_direction;
    std::vector<Section> m_sections;
    QSizeF m_contentSize;
};
