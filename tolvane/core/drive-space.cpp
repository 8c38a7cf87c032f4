#include "tolvane/core/drive-space.h"

#include "tolvane/platform/mount-table.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <mutex>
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

} // namespace

std::optional<Volume> driveSpaceRead(const std::string& path)
{
    const std::optional<MountSpace> space = mountSpace(path);
    if (!space)
        return std::nullopt;
    const std::string resolved = pathResolveSymlinks(path);
    if (mountPointOf(mountTable(), resolved) != resolved)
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
