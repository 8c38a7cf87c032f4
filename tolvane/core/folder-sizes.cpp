#include "tolvane/core/folder-sizes.h"

#include "tolvane/core/info-changed.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/mount-table.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr int kWalksPerLane = 2;

struct Request {
    std::string path;
    std::string lane;
};

struct State {
    std::mutex lock;
    std::map<std::string, std::int64_t> cache;   // ordered, so a folder's subtree is one range
    std::unordered_set<std::string> pending;     // queued or running
    std::deque<Request> queue;                   // not started yet, oldest first
    std::unordered_map<std::string, int> active; // lane -> running walks
};

// Never destroyed: walks may end while the process exits.
State& state()
{
    static State* s_state = new State;
    return *s_state;
}

std::atomic<bool> s_synchronous{false};

std::int64_t cachedOrWalk(const std::string& path)
{
    {
        std::lock_guard guard(state().lock);
        const auto found = state().cache.find(path);
        if (found != state().cache.end())
            return found->second;
    }
    const std::int64_t total = folderSizeWalk(path);
    std::lock_guard guard(state().lock);
    state().cache[path] = total;
    return total;
}

void pump();

void walkJob(const Request& request)
{
    const std::int64_t total = folderSizeWalk(request.path);
    {
        std::lock_guard guard(state().lock);
        state().cache[request.path] = total;
        state().pending.erase(request.path);
        --state().active[request.lane];
    }
    infoChangedPost();
    pump(); // the freed place in the lane goes to the newest waiting request
}

/// Starts as many queued walks as the lanes allow, newest request first.
void pump()
{
    while (true) {
        Request picked;
        {
            std::lock_guard guard(state().lock);
            std::deque<Request>& queue = state().queue;
            std::size_t pick = queue.size();
            for (std::size_t i = queue.size(); i-- > 0;) {
                const auto running = state().active.find(queue[i].lane);
                if (running == state().active.end() || running->second < kWalksPerLane) {
                    pick = i;
                    break;
                }
            }
            if (pick == queue.size())
                return;
            picked = std::move(queue[pick]);
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(pick));
            ++state().active[picked.lane];
        }
        Dispatch::globalAsync(QoS::background, [picked] { walkJob(picked); });
    }
}

// ---------------------------------------------------------------------------------------
// The walk: depth first over open folder streams, one level per folder on the current
// path. Deeper than kOpenLevels, folders are read whole and closed at once, and their
// entries are reached by relative paths from the deepest open level, so a deep tree does
// not use up the process's file descriptors.

constexpr std::size_t kOpenLevels = 48;

struct Level {
    DIR* dir = nullptr;             // an open level streams its entries
    std::vector<std::string> names; // a deep level holds its names
    std::size_t next = 0;
    std::string relative; // a deep level's path from the anchor
    dev_t dev = 0;
    ino_t ino = 0;
};

int openFolder(int dirFd, const char* path)
{
    return sysCalls().openat(dirFd, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

/// The names of the folder at `relative` from `anchorFd`, read whole; false when it cannot be opened.
bool readNames(int anchorFd, const std::string& relative, std::vector<std::string>& names)
{
    const int fd = openFolder(anchorFd, relative.c_str());
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    while (const dirent* e = ::readdir(dir))
        if (!isDotOrDotDot(e->d_name))
            names.emplace_back(e->d_name);
    ::closedir(dir);
    return true;
}

} // namespace

std::int64_t folderSizeWalk(const std::string& path)
{
    // The root is followed when it is a symbolic link; nothing below it is.
    struct stat rootStat {};
    if (sysCalls().stat(path.c_str(), &rootStat) != 0)
        return 0;
    if (!S_ISDIR(rootStat.st_mode))
        return rootStat.st_size;
    const int rootFd = sysCalls().openat(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return 0;
    DIR* rootDir = ::fdopendir(rootFd);
    if (rootDir == nullptr) {
        ::close(rootFd);
        return 0;
    }

    std::vector<Level> levels;
    levels.push_back(Level{rootDir, {}, 0, {}, rootStat.st_dev, rootStat.st_ino});
    std::int64_t total = 0;
    struct stat st {};
    while (!levels.empty()) {
        Level& top = levels.back();
        const char* name = nullptr;
        if (top.dir != nullptr) {
            const dirent* e = ::readdir(top.dir);
            if (e == nullptr) { // the end, or a folder that went away: keep what was read
                ::closedir(top.dir);
                levels.pop_back();
                continue;
            }
            name = e->d_name;
            if (isDotOrDotDot(name))
                continue;
        } else {
            if (top.next == top.names.size()) {
                levels.pop_back();
                continue;
            }
            name = top.names[top.next++].c_str();
        }

        const bool deep = top.dir == nullptr;
        const int anchorFd = levels.size() > kOpenLevels ? ::dirfd(levels[kOpenLevels - 1].dir) : -1;
        const std::string relative = deep ? top.relative + "/" + name : std::string();
        const int statRc = deep ? sysCalls().fstatat(anchorFd, relative.c_str(), &st, AT_SYMLINK_NOFOLLOW)
                                : sysCalls().fstatat(::dirfd(top.dir), name, &st, AT_SYMLINK_NOFOLLOW);
        if (statRc != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            total += st.st_size;
            continue;
        }
        if (st.st_dev != rootStat.st_dev)
            continue;
        bool loop = false;
        for (const Level& level : levels)
            loop = loop || (level.dev == st.st_dev && level.ino == st.st_ino);
        if (loop)
            continue;

        Level child;
        child.dev = st.st_dev;
        child.ino = st.st_ino;
        if (!deep && levels.size() < kOpenLevels) {
            const int fd = openFolder(::dirfd(top.dir), name);
            if (fd < 0)
                continue;
            child.dir = ::fdopendir(fd);
            if (child.dir == nullptr) {
                ::close(fd);
                continue;
            }
        } else {
            // The first deep level hangs below the deepest open one, which anchors them all.
            child.relative = deep ? relative : std::string(name);
            const int anchor = deep ? anchorFd : ::dirfd(top.dir);
            if (!readNames(anchor, child.relative, child.names))
                continue;
        }
        levels.push_back(std::move(child)); // `top` and `name` are not used after this
    }
    return total;
}

namespace FolderSizes {

std::optional<std::int64_t> size(const std::string& path)
{
    if (s_synchronous.load(std::memory_order_acquire))
        return cachedOrWalk(path);
    {
        std::lock_guard guard(state().lock);
        const auto found = state().cache.find(path);
        if (found != state().cache.end())
            return found->second;
        if (state().pending.count(path) > 0)
            return std::nullopt;
    }
    std::string pathLane = lane(path); // resolves links: outside the lock
    std::lock_guard guard(state().lock);
    if (!state().pending.insert(path).second)
        return std::nullopt; // another thread queued it in between
    state().queue.push_back({path, std::move(pathLane)});
    Dispatch::globalAsync(QoS::background, pump);
    return std::nullopt;
}

void forget(const std::string& path)
{
    std::lock_guard guard(state().lock);
    std::map<std::string, std::int64_t>& cache = state().cache;
    if (path == "/") {
        cache.clear();
        return;
    }
    cache.erase(path);
    const std::string prefix = path + "/";
    auto it = cache.lower_bound(prefix);
    while (it != cache.end() && it->first.compare(0, prefix.size(), prefix) == 0)
        it = cache.erase(it);
}

void setSynchronous()
{
    s_synchronous.store(true, std::memory_order_release);
}

bool synchronous()
{
    return s_synchronous.load(std::memory_order_acquire);
}

std::string lane(const std::string& path)
{
    return mountPointOf(mountsVisible(mountTable()), pathResolveSymlinks(path));
}

} // namespace FolderSizes
