// The drive-space info module: free and used space of a mount point.

#include "tolvane/core/drive-space.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/info-module.h"

namespace {

/// The volume mounted at `node`. Only folders are volumes: a file is never asked about,
/// which keeps a listing of many files from a drive-space lookup per file.
std::optional<Volume> volumeOf(const DirNode& node)
{
    if (!node.isDir)
        return std::nullopt;
    return driveSpace(node.path);
}

/// Speaks for mount points only; every answer comes from the drive-space cache.
class DriveSpaceInfo final : public InfoModule {
public:
    std::string key() const override { return "drive-space"; }
    std::string title() const override { return "Drive Space"; }
    std::int64_t order() const override { return 30; }
    std::optional<std::string> text(const DirNode& node) const override
    {
        const std::optional<Volume> vol = volumeOf(node);
        if (!vol)
            return std::nullopt;
        return Fmt::human(vol->freeBytes) + " free of " + Fmt::human(vol->totalBytes);
    }
    std::optional<double> fraction(const DirNode& node) const override
    {
        const std::optional<Volume> vol = volumeOf(node);
        if (!vol)
            return std::nullopt;
        if (vol->totalBytes < 1)
            return 0.0;
        return static_cast<double>(vol->totalBytes - vol->freeBytes) / static_cast<double>(vol->totalBytes);
    }
    std::optional<InfoPair> pair(const DirNode& node) const override
    {
        const std::optional<Volume> vol = volumeOf(node);
        if (!vol)
            return std::nullopt;
        return InfoPair{Fmt::human(vol->totalBytes - vol->freeBytes) + " used", Fmt::human(vol->freeBytes)};
    }
};

const ClassRegistry<InfoModule>::Registrar<DriveSpaceInfo> s_registrar;

} // namespace
