/*
 * Turns the children of a drive or folder into the coloured, size-ordered rows of its legend. A
 * call looks in a per-path memo first and sorts again only when the info-changed generation
 * differs or more rows are wanted than were kept for. Children still being scanned give no rows
 * and leave the memo as it is. The memo has no lock, so calls must stay on one thread.
 */
#include "tolvane/views/drive-breakdown-rows.h"

#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/views/drive-children.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

struct Sorted {
    std::uint64_t generation = 0;
    std::size_t max = 0;        // the most rows asked for
    std::vector<DriveRow> rows; // the first `max` children in order, coloured
};

std::unordered_map<std::string, Sorted>& memo()
{
    static std::unordered_map<std::string, Sorted> s_memo;
    return s_memo;
}

/// The first `max` rows of `children`: ordered by size, largest first, unknown sizes as
/// −1, equal sizes by their place in the scan (which makes the partial sort stable).
std::vector<DriveRow> sortedRows(const std::vector<DirNodePtr>& children, std::size_t max)
{
    struct Key {
        std::int64_t size;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const DirNode& child = *children[i];
        keys.push_back({child.isDir ? FolderSizes::size(child.path).value_or(-1) : child.size, i});
    }
    const std::size_t kept = std::min(max, keys.size());
    std::partial_sort(
        keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(kept), keys.end(),
        [](const Key& a, const Key& b) { return a.size != b.size ? a.size > b.size : a.index < b.index; });
    std::vector<DriveRow> rows;
    rows.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const DirNode& child = *children[keys[i].index];
        std::optional<std::int64_t> size;
        // A folder's −1 turns back into an unknown size here; a file keeps its own number whatever
        // it is.
        if (keys[i].size >= 0 || !child.isDir)
            size = keys[i].size;
        rows.push_back({child.name, size, driveRowColor(i)});
    }
    return rows;
}

} // namespace

QColor driveRowColor(std::size_t index)
{
    // Only the fraction counts as hue: index 0 gives 0.12, index 1 gives 0.738, and index 2 gives
    // 1.356, which wraps to 0.356.
    const double hue = 0.12 + static_cast<double>(index) * 0.618;
    return QColor::fromHsvF(static_cast<float>(hue - std::floor(hue)), 0.65f, 0.85f, 1.0f);
}

std::optional<std::vector<DriveRow>> driveBreakdownRows(const std::string& path, std::size_t max)
{
    // Read before the children and sizes, so that a post arriving while they are gathered leaves
    // the entry with the older number and the next call sorts again.
    const std::uint64_t generation = InfoChanged::generation();
    auto found = memo().find(path);
    // Rows kept for 8 also serve a request for 5, as the first 5 of them; a request for 12 sorts
    // again.
    if (found == memo().end() || found->second.generation != generation || found->second.max < max) {
        const DriveChildren::Children children = DriveChildren::of(path);
        if (!children)
            return std::nullopt;
        found = memo().insert_or_assign(path, Sorted{generation, max, sortedRows(*children, max)}).first;
    }
    const std::vector<DriveRow>& rows = found->second.rows;
    return std::vector<DriveRow>(rows.begin(),
                                 rows.begin() + static_cast<std::ptrdiff_t>(std::min(max, rows.size())));
}
