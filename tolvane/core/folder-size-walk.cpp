#include "tolvane/core/folder-size-walk.h"

#include "tolvane/platform/sys-calls.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

/// Folders a walk streams with an open directory handle each, from its top down. Below
/// them a folder's names are read whole and only the deepest such folder stays open; the
/// walk climbs back with "..", checked against the folder's identity. So however deep the
/// tree, every entry is reached relative to an open folder and few descriptors are used.
constexpr std::size_t kStreamLevels = 16;

/// A folder and the folders above it on the way down from the walk's root.
struct Chain {
    dev_t dev = 0;
    ino_t ino = 0;
    std::shared_ptr<const Chain> up;

    bool contains(dev_t d, ino_t i) const
    {
        for (const Chain* c = this; c != nullptr; c = c->up.get())
            if (c->dev == d && c->ino == i)
                return true;
        return false;
    }
};
using ChainPtr = std::shared_ptr<const Chain>;

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

int openFolder(int dirFd, const char* name)
{
    return sysCalls().openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// The names in the open folder `fd` (which stays open); false when it cannot be read.
bool readNames(int fd, std::vector<std::string>& names)
{
    const int copy = ::dup(fd);
    if (copy < 0)
        return false;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return false;
    }
    while (const dirent* e = ::readdir(dir))
        if (!isDotOrDotDot(e->d_name))
            names.emplace_back(e->d_name);
    ::closedir(dir);
    return true;
}

/// Takes subtrees off a walk to run them on another thread.
class Sharer {
public:
    virtual ~Sharer() = default;
    /// True when it took the open folder `fd` (then its owner) to be walked elsewhere.
    virtual bool take(int fd, const ChainPtr& chain, std::size_t root) = 0;
};

struct Level {
    DIR* dir = nullptr; // a streamed level; owns its descriptor
    int fd = -1;        // a level read whole: its descriptor while it is the deepest, else -1
    std::vector<std::string> names;
    std::size_t next = 0;
    ChainPtr chain;
};

void closeLevel(Level& level)
{
    if (level.dir != nullptr)
        ::closedir(level.dir);
    else if (level.fd >= 0)
        ::close(level.fd);
    level.dir = nullptr;
    level.fd = -1;
}

/// Walks the open folder `fd` (taken over and closed) whose identity heads `chain`,
/// skipping folders on devices other than `rootDev`. Subtrees that `sharer` takes are
/// left to it.
std::int64_t walkOpen(int fd, dev_t rootDev, const ChainPtr& chain, Sharer* sharer, std::size_t root)
{
    std::vector<Level> levels;
    {
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            ::close(fd);
            return 0;
        }
        levels.push_back(Level{dir, -1, {}, 0, chain});
    }
    std::int64_t total = 0;
    struct stat st {};
    while (!levels.empty()) {
        Level& top = levels.back();
        const char* name = nullptr;
        if (top.dir != nullptr) {
            const dirent* e = ::readdir(top.dir);
            if (e != nullptr && isDotOrDotDot(e->d_name))
                continue;
            name = e != nullptr ? e->d_name : nullptr;
        } else if (top.next < top.names.size()) {
            name = top.names[top.next++].c_str();
        }
        if (name == nullptr) { // the end of the level, or a folder that went away
            Level done = std::move(top);
            levels.pop_back();
            if (done.dir == nullptr && !levels.empty() && levels.back().dir == nullptr) {
                // Climb back into the level above, which was closed on the way down.
                Level& parent = levels.back();
                parent.fd = sysCalls().openat(done.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                struct stat up {};
                const bool same = parent.fd >= 0 && ::fstat(parent.fd, &up) == 0 &&
                                  up.st_dev == parent.chain->dev && up.st_ino == parent.chain->ino;
                if (!same) { // the tree moved meanwhile: what was not read yet is lost
                    closeLevel(parent);
                    while (!levels.empty() && levels.back().dir == nullptr)
                        levels.pop_back();
                }
            }
            closeLevel(done);
            continue;
        }

        const int dirFd = top.dir != nullptr ? ::dirfd(top.dir) : top.fd;
        if (sysCalls().fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            total += st.st_size;
            continue;
        }
        if (st.st_dev != rootDev || top.chain->contains(st.st_dev, st.st_ino))
            continue;
        const int childFd = openFolder(dirFd, name);
        if (childFd < 0)
            continue;
        auto childChain = std::make_shared<const Chain>(Chain{st.st_dev, st.st_ino, top.chain});
        if (sharer != nullptr && sharer->take(childFd, childChain, root))
            continue;
        Level child;
        child.chain = std::move(childChain);
        if (top.dir != nullptr && levels.size() < kStreamLevels) {
            child.dir = ::fdopendir(childFd);
            if (child.dir == nullptr) {
                ::close(childFd);
                continue;
            }
        } else {
            if (!readNames(childFd, child.names)) {
                ::close(childFd);
                continue;
            }
            child.fd = childFd;
            if (top.dir == nullptr) { // only the deepest level read whole stays open
                ::close(top.fd);
                top.fd = -1;
            }
        }
        levels.push_back(std::move(child)); // `top` and `name` are not used after this
    }
    return total;
}

/// Opens the root of a walk (following it when it is a link). A root that is no folder
/// gives its own size in `total` and no descriptor.
int openRoot(const std::string& path, struct stat& st, std::int64_t& total)
{
    total = 0;
    if (sysCalls().stat(path.c_str(), &st) != 0)
        return -1;
    if (!S_ISDIR(st.st_mode)) {
        total = st.st_size;
        return -1;
    }
    return sysCalls().openat(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

/// The threads of one `folderSizeWalkAll`: the roots, then subtrees handed over while the
/// walks run, taken oldest first (the shallowest, so the largest) and handed over only
/// while few are waiting, so few folders are open at a time.
class SharedWalk final : public Sharer {
public:
    SharedWalk(const std::vector<std::string>& paths, unsigned threads)
        : m_paths(paths), m_totals(paths.size()), m_devs(paths.size()), m_threads(threads)
    {
        for (auto& t : m_totals)
            t.store(0, std::memory_order_relaxed);
        for (std::size_t i = 0; i < paths.size(); ++i)
            m_tasks.push_back(Task{-1, nullptr, i});
        m_outstanding = paths.size();
    }

    bool take(int fd, const ChainPtr& chain, std::size_t root) override
    {
        std::lock_guard lock(m_mutex);
        if (m_tasks.size() >= 2 * static_cast<std::size_t>(m_threads))
            return false;
        ++m_outstanding;
        m_tasks.push_back(Task{fd, chain, root});
        m_wake.notify_one();
        return true;
    }

    /// Runs tasks until every one has ended.
    void work()
    {
        while (true) {
            Task task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return !m_tasks.empty() || m_outstanding == 0; });
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            m_totals[task.root].fetch_add(run(task), std::memory_order_relaxed);
            std::lock_guard lock(m_mutex);
            if (--m_outstanding == 0)
                m_wake.notify_all();
        }
    }

    std::int64_t total(std::size_t root) const { return m_totals[root].load(std::memory_order_relaxed); }

private:
    struct Task {
        int fd = -1;    // -1 for a root, opened when its turn comes
        ChainPtr chain; // the folder of `fd` and those above it
        std::size_t root = 0;
    };

    std::int64_t run(const Task& task)
    {
        if (task.fd >= 0)
            return walkOpen(task.fd, m_devs[task.root], task.chain, this, task.root);
        struct stat st {};
        std::int64_t own = 0;
        const int fd = openRoot(m_paths[task.root], st, own);
        if (fd < 0)
            return own;
        // Set before any subtree of this root is handed over, which happens under the lock.
        m_devs[task.root] = st.st_dev;
        return walkOpen(fd, st.st_dev, std::make_shared<const Chain>(Chain{st.st_dev, st.st_ino, nullptr}),
                        this, task.root);
    }

    const std::vector<std::string>& m_paths;
    std::vector<std::atomic<std::int64_t>> m_totals;
    std::vector<dev_t> m_devs;
    const unsigned m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    std::size_t m_outstanding = 0;
};

} // namespace

std::int64_t folderSizeWalk(const std::string& path)
{
    struct stat st {};
    std::int64_t total = 0;
    const int fd = openRoot(path, st, total);
    if (fd < 0)
        return total;
    return walkOpen(fd, st.st_dev, std::make_shared<const Chain>(Chain{st.st_dev, st.st_ino, nullptr}),
                    nullptr, 0);
}

std::vector<std::int64_t> folderSizeWalkAll(const std::vector<std::string>& paths, unsigned threads)
{
    threads = std::max(1u, threads);
    SharedWalk walk(paths, threads);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i)
        helpers.emplace_back([&walk] { walk.work(); });
    walk.work();
    for (std::thread& t : helpers)
        t.join();
    std::vector<std::int64_t> totals(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        totals[i] = walk.total(i);
    return totals;
}

unsigned folderSizeWalkThreads()
{
    return std::clamp(std::thread::hardware_concurrency(), 4u, 12u);
}
