/*
 * Finds the Downloads folders and makes the list of cards from them, with the drives card last.
 * cardList asks for the mounted volumes once and hands the same list to the folder search and to
 * the titles, so both work from one state; the overloads without a volume list fetch their own.
 */
#include "tolvane/views/cards/card-pipeline.h"

#include "tolvane/core/settings.h"
#include "tolvane/core/volume-list.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/user-folders.h"

#include <algorithm>

namespace {

/// The volume whose mount point holds `path`, the deepest when mounts nest; none for the
/// root volume and for the volume of the home folder, which stand for the system's own
/// disk, not for an attached drive.
const Volume* attachedVolumeOf(std::string_view path, const std::vector<Volume>& volumes)
{
    const std::string home = pathResolveSymlinks(pathHome());
    const Volume* found = nullptr;
    for (const Volume& volume : volumes) {
        // Links in the home and mount paths are resolved before comparing, but `path` is used as
        // given, so callers should pass a resolved one, as downloadsFolders returns.
        const std::string mount = pathResolveSymlinks(volume.path);
        if (mount == "/" || pathIsUnder(home, mount) || !pathIsUnder(path, mount))
            continue;
        // Both mounts contain the path, so the longer one is the deeper: for "/m/a/b/Downloads",
        // "/m/a/b" wins over "/m/a".
        if (found == nullptr || mount.size() > pathResolveSymlinks(found->path).size())
            found = &volume;
    }
    return found;
}

} // namespace

std::vector<std::string> downloadsFolders(const std::vector<Volume>& volumes)
{
    // The user's own folder goes first, so it leads the cards and is the one kept when a volume
    // leads to the same place.
    std::vector<std::string> candidates = {userDownloadsFolder()};
    for (const Volume& volume : volumes)
        candidates.push_back(volume.path + (volume.path.ends_with('/') ? "" : "/") + "Downloads");
    std::vector<std::string> kept;
    for (const std::string& candidate : candidates) {
        if (candidate.empty())
            continue;
        // Resolving before the duplicate check makes two routes to one folder give a single card.
        const std::string resolved = pathResolveSymlinks(candidate);
        bool isDir = false;
        if (fileExists(resolved, &isDir) && isDir &&
            std::find(kept.begin(), kept.end(), resolved) == kept.end())
            kept.push_back(resolved);
    }
    return kept;
}

std::vector<std::string> downloadsFolders()
{
    return downloadsFolders(VolumeList::mounted());
}

std::string downloadsTitle(std::string_view path, const std::vector<Volume>& volumes)
{
    const std::string last = pathLastComponent(path);
    const Volume* volume = attachedVolumeOf(path, volumes);
    return volume != nullptr ? last + " \xC2\xB7 " + volume->name : last;
}

std::string downloadsTitle(std::string_view path)
{
    return downloadsTitle(path, VolumeList::mounted());
}

std::vector<CardEntry> cardList()
{
    const std::vector<Volume> volumes = VolumeList::mounted();
    std::vector<CardEntry> cards;
    for (const std::string& path : downloadsFolders(volumes)) {
        const std::string title = downloadsTitle(path, volumes);
        cards.push_back({cardKey(title), title, "files"});
    }
    cards.push_back({"drives", Settings::current()->drivesTitle, "drives"});
    return cards;
}
