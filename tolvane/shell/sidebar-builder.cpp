/*
 * Turns the stored folders and the mounted volumes into the sidebar's rows, reading the file and
 * the volume list afresh on each call. Rows keep the order of their source.
 */
#include "tolvane/shell/sidebar-builder.h"

#include "tolvane/core/volume-list.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/host-name.h"
#include "tolvane/platform/paths.h"
#include "tolvane/shell/sidebar-file.h"

namespace SidebarBuilder {

std::vector<SidebarSectionPtr> build()
{
    const SidebarFile file = sidebarRead();
    const std::string home = pathHome();
    std::vector<SidebarItemPtr> own;
    for (const std::string& stored : file.paths) {
        const std::string path = pathExpandTilde(stored);
        // A folder that is not there now only loses its row; its entry stays in the file, so the
        // row returns with the folder at a later build.
        if (!fileExists(path))
            continue;
        own.push_back(std::make_shared<SidebarItem>(
            path == home ? std::string("Home") : pathLastComponent(path), path));
    }

    std::vector<SidebarItemPtr> locations;
    const std::string computer = hostPrettyName();
    locations.push_back(
        std::make_shared<SidebarItem>(computer.empty() ? std::string("Computer") : computer, "/"));
    for (const Volume& volume : VolumeList::mounted())
        locations.push_back(std::make_shared<SidebarItem>(volume.name, volume.path));

    return {std::make_shared<SidebarSection>(file.title, std::move(own)),
            std::make_shared<SidebarSection>("Locations", std::move(locations))};
}

} // namespace SidebarBuilder
