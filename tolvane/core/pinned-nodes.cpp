/*
 * Builds the favorites part of the sidebar as header nodes with their folders as children. The
 * sections read from the favorites file first get their hues as a whole list, then lose the paths
 * that no longer exist, and finally become nodes; the recent folders follow under a header of
 * their own. One static map holds the hues of the last build. It is handed out by reference, so a
 * caller that keeps the reference sees the next build's content.
 */
#include "tolvane/core/pinned-nodes.h"

#include "tolvane/core/pinned-file.h"
#include "tolvane/core/pinned-hues.h"
#include "tolvane/core/recents.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"

namespace {

std::map<std::string, double>& registry()
{
    static std::map<std::string, double> s_registry;
    return s_registry;
}

std::vector<SidebarSectionPtr> loadSections(const std::vector<PinnedSec>& secs)
{
    std::vector<SidebarSectionPtr> sections;
    for (const PinnedSec& sec : secs) {
        // Untitled sections are not listed, yet pinnedAssignHues sees them too and may give them a
        // palette hue.
        if (sec.title.empty())
            continue;
        std::vector<SidebarItemPtr> items;
        for (const std::string& stored : sec.paths) {
            std::string path = pathExpandTilde(stored);
            // The name is computed before `path` is emptied: std::move is only a cast, and the
            // string is moved from inside the constructor.
            if (fileExists(path))
                items.push_back(std::make_shared<SidebarItem>(pathLastComponent(path), std::move(path)));
        }
        sections.push_back(std::make_shared<SidebarSection>(sec.title, std::move(items)));
    }
    return sections;
}

DirNodePtr headerNode(const std::string& title, const std::string& path, double hue)
{
    DirNodePtr node = DirNode::make(title, path, false, 0, std::nullopt, "");
    node->isSectionHeader = true;
    node->childrenLoaded = true;
    node->hue = hue;
    return node;
}

DirNodePtr pinnedNode(const std::string& name, const std::string& path, double hue)
{
    // No status is read here: the path is taken as a folder, with size 0 and no date.
    DirNodePtr node = DirNode::make(name, path, true, 0, std::nullopt, "Folder");
    node->isPinned = true;
    node->hue = hue;
    return node;
}

} // namespace

std::vector<SidebarSectionPtr> pinnedLoad()
{
    return loadSections(pinnedRead().secs);
}

std::vector<DirNodePtr> pinnedNodes()
{
    const std::vector<PinnedSec> secs = pinnedRead().secs;
    const std::map<std::string, double> hues = pinnedAssignHues(secs);
    // Emptied first, so titles renamed or removed since the last build leave no hue behind.
    registry().clear();
    std::vector<DirNodePtr> headers;
    for (const SidebarSectionPtr& section : loadSections(secs)) {
        const auto assigned = hues.find(section->title);
        const double hue =
            assigned != hues.end() ? assigned->second : pinnedHue(section->title, std::nullopt);
        registry()[section->title] = hue;
        DirNodePtr header = headerNode(section->title, "pinned://" + section->title, hue);
        for (const SidebarItemPtr& item : section->items)
            header->children.push_back(pinnedNode(item->name, item->path, hue));
        headers.push_back(std::move(header));
    }
    const auto settings = Settings::current();
    if (!settings->showRecent)
        return headers;
    const std::vector<std::string> recents = recentsLoad();
    if (recents.empty())
        return headers;
    const double hue = pinnedHue(settings->recentTitle, std::nullopt);
    // Written last, so if a section has the same title, the recent hue is the one kept under it.
    registry()[settings->recentTitle] = hue;
    DirNodePtr header = headerNode(settings->recentTitle, "pinned://Recent", hue);
    for (const std::string& path : recents)
        header->children.push_back(pinnedNode(pathLastComponent(path), path, hue));
    headers.push_back(std::move(header));
    return headers;
}

const std::map<std::string, double>& pinnedHueRegistry()
{
    return registry();
}
