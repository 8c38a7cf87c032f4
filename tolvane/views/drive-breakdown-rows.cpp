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
    std::vector<DriveRow> rows; // every child, sorted and coloured
};

std::unordered_map<std::string, Sorted>& memo()
{
    static std::unordered_map<std::string, Sorted> s_memo;
    return s_memo;
}

std::vector<DriveRow> sortedRows(const std::vector<DirNodePtr>& children)
{
    std::vector<DriveRow> rows;
    rows.reserve(children.size());
    for (const DirNodePtr& child : children)
        rows.push_back({child->name, child->isDir ? FolderSizes::size(child->path) : child->size, {}});
    std::stable_sort(rows.begin(), rows.end(), [](const DriveRow& a, const DriveRow& b) {
        return a.size.value_or(-1) > b.size.value_or(-1);
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].color = driveRowColor(i);
    return rows;
}

} // namespace

QColor driveRowColor(std::size_t index)
{
    const double hue = 0.12 + static_cast<double>(index) * 0.618;
    return QColor::fromHsvF(static_cast<float>(hue - std::floor(hue)), 0.65f, 0.85f, 1.0f);
}

std::optional<std::vector<DriveRow>> driveBreakdownRows(const std::string& path, std::size_t max)
{
    const std::uint64_t generation = InfoChanged::generation();
    auto found = memo().find(path);
    if (found == memo().end() || found->second.generation != generation) {
        const DriveChildren::Children children = DriveChildren::of(path);
        if (!children)
            return std::nullopt;
        found = memo().insert_or_assign(path, Sorted{generation, sortedRows(*children)}).first;
    }
    const std::vector<DriveRow>& rows = found->second.rows;
    return std::vector<DriveRow>(rows.begin(),
                                 rows.begin() + static_cast<std::ptrdiff_t>(std::min(max, rows.size())));
}
