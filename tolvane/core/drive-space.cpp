#include "tolvane/core/drive-space.h"

#include "tolvane/platform/mount-table.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace {

constexpr std::int64_t kLifetimeNanos = 5'000'000'000;

std::int64_t nowNanos()
{
    timespec now{};
    sysCalls().clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct DriveSpaceCache {
    struct Entry {
        std::int64_t at = 0;
        std::optional<Volume> vol;
    };
    std::mutex lock;
    std::unordered_map<std::string, Entry> entries;
};

// Never destroyed: background work may ask while the process exits.
DriveSpaceCache& cache()
{
    static DriveSpaceCache* s_cache = new DriveSpaceCache;
    return *s_cache;
}

/// False when `path` cannot be a mount point, decided without resolving its links or
/// asking its file system: most paths asked about are plain files and folders. Resolving
/// keeps the last component unless that component is itself a symbolic link (or "." or
/// ".."), so a path whose last component ends no mount point of the table and is no link
/// is none.
bool mayBeMountPoint(const std::string& path, const std::vector<MountEntry>& table)
{
    const std::string name = pathLastComponent(path);
    if (name.empty() || name == "/" || name == "." || name == "..")
        return true;
    for (const MountEntry& entry : table) {
        const std::string& point = entry.mountPoint;
        if (point.size() > name.size() && point.ends_with(name) && point[point.size() - name.size() - 1] == '/')
            return true;
    }
    struct stat st {};
    return sysCalls().lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

std::optional<Volume> driveSpaceRead(const std::string& path)
{
    const std::shared_ptr<const std::vector<MountEntry>> table = mountTableCurrent();
    if (!mayBeMountPoint(path, *table))
        return std::nullopt;
    const std::optional<MountSpace> space = mountSpace(path);
    if (!space)
        return std::nullopt;
    const std::string resolved = pathResolveSymlinks(path);
    if (mountPointOf(*table, resolved) != resolved)
        return std::nullopt;
    return Volume{pathLastComponent(path), path, space->totalBytes, space->freeBytes};
}

std::optional<Volume> driveSpace(const std::string& path)
{
    const std::int64_t now = nowNanos();
    {
        std::lock_guard guard(cache().lock);
        const auto found = cache().entries.find(path);
        if (found != cache().entries.end() && now - found->second.at < kLifetimeNanos)
            return found->second.vol;
    }
    std::optional<Volume> vol = driveSpaceRead(path);
    std::lock_guard guard(cache().lock);
    cache().entries[path] = {now, vol};
    return vol;
}
