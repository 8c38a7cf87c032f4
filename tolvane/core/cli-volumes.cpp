/*
 * Prints the mounted volumes as a table in two passes: the first converts and measures the names,
 * the second prints one row per volume with its used bytes and share worked out from total and
 * free.
 */
#include "tolvane/core/cli-volumes.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/volume-list.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <cstdio>

namespace CLIVolumes {

void run()
{
    const std::vector<Volume> volumes = VolumeList::mounted();
    if (volumes.empty()) {
        cliLine("No external volumes mounted.");
        return;
    }
    std::vector<std::string> names;
    std::size_t nameWidth = 0;
    for (const Volume& volume : volumes) {
        names.push_back(cliShow(volume.name));
        nameWidth = std::max(nameWidth, textGraphemeCount(names.back()));
    }
    const std::size_t nameColumn = nameWidth + 2;
    cliLine(textFitColumn("Name", nameColumn) + textFitColumn("Used", 12) + textFitColumn("Free", 12) +
            "Total");
    std::string rule;
    // The columns before the total take the name width plus 2 + 12 + 12, which leaves 12 for the
    // total: a longest name of 4 gives a rule of 42.
    for (std::size_t i = 0; i < nameWidth + 38; ++i)
        rule += "\xE2\x94\x80";
    cliLine(rule);
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const Volume& v = volumes[i];
        const std::int64_t used = v.totalBytes - v.freeBytes;
        // A volume that reports no size shows 0% instead of dividing by zero. With 500 total and
        // 125 free, 375 are used, which is 75%.
        const double share =
            v.totalBytes < 1 ? 0.0 : static_cast<double>(used) / static_cast<double>(v.totalBytes) * 100.0;
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.0f%%", share);
        cliLine(textFitColumn(names[i], nameColumn) + textFitColumn(Fmt::human(used), 12) +
                textFitColumn(Fmt::human(v.freeBytes), 12) + Fmt::human(v.totalBytes) + "  (" + percent +
                ")");
    }
}

} // namespace CLIVolumes
