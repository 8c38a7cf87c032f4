/*
 * Looks up a view builder by style title in one process-wide table, which registrars fill during
 * static initialization, and turns to the plain tile grid when no widget results.
 */
#include "tolvane/peek/peek-style-views.h"

#include "tolvane/peek/peek-tiles.h"
#include "tolvane/peek/styles/lab-variant.h"

#include <map>

namespace {

std::map<std::string, PeekStyleBuilder>& builders()
{
    // Created on the first call, so registrars in other source files can run in whatever order.
    static std::map<std::string, PeekStyleBuilder> s_builders;
    return s_builders;
}

} // namespace

namespace PeekStyleViews {

void set(const std::string& title, PeekStyleBuilder builder)
{
    builders()[title] = std::move(builder);
}

bool has(const std::string& title)
{
    const auto found = builders().find(title);
    return found != builders().end() && found->second;
}

std::vector<std::string> titles()
{
    std::vector<std::string> out;
    for (const auto& [title, builder] : builders())
        if (builder)
            out.push_back(title);
    return out;
}

QWidget* build(const LabVariant& style, const std::vector<LabItem>& items, int width)
{
    const std::string title(style.title());
    if (has(title))
        if (QWidget* view = builders()[title](items, width))
            return view;
    // Reached for a missing or empty builder and for one that returned null.
    return fallback(items, width);
}

QWidget* fallback(const std::vector<LabItem>& items, int width)
{
    PeekTiles tiles;
    return peekTileGrid(items, width, tiles, {});
}

} // namespace PeekStyleViews
