/*
 * Assembles a folder node by hand from the host name, the home folder and the mounted volumes,
 * since its children come from different places and not from reading one folder.
 */
#include "tolvane/core/computer-root.h"

#include "tolvane/core/volume-list.h"
#include "tolvane/platform/host-name.h"
#include "tolvane/platform/paths.h"

namespace ComputerRoot {

DirNodePtr build()
{
    std::string name = hostPrettyName();
    if (name.empty())
        name = "Computer";
    DirNodePtr root = DirNode::make(std::move(name), "/", true, 0);
    root->children.push_back(DirNode::make("Home", pathHome(), true, 0));
    for (const Volume& volume : VolumeList::mounted())
        root->children.push_back(
            DirNode::make(volume.name, volume.path, true, volume.totalBytes - volume.freeBytes));
    // Without this the node would still count as one whose children are to be loaded.
    root->childrenLoaded = true;
    return root;
}

} // namespace ComputerRoot
