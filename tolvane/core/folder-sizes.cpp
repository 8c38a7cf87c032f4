/*
 * Answers folder sizes from a map keyed by path and fills that map with walks run off the calling
 * thread. A miss in `size` puts the path in the pending set and the queue, then starts `pump`,
 * which hands queued requests to background jobs while their lanes have room. Each job stores its
 * total, gives its place in the lane back, posts the change notice and pumps again, so the queue
 * drains without a standing thread. In synchronous mode `size` bypasses the queue and walks on the
 * spot, and `walkTogether` can fill the map beforehand.
 */
#include "tolvane/core/folder-sizes.h"

#include "tolvane/core/dir-node.h"
#include "tolvane/core/drive-space.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/mount-table.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <algorithm>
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

// A path is in `pending` from the moment it is queued until its total is stored, so it outlives
// the entry in `queue`. A lane's count in `active` drops to 0 but its entry stays.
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
        // The lock is let go before the walk, so two threads missing the same path may both walk
        // it; the later total then overwrites the earlier one.
        std::lock_guard guard(state().lock);
        const auto found = state().cache.find(path);
        if (found != state().cache.end())
            return found->second;
    }
    // The user waits for this one: its subfolders are walked on several threads.
    const std::int64_t total = folderSizeWalkAll({path}, folderSizeWalkThreads()).front();
    std::lock_guard guard(state().lock);
    state().cache[path] = total;
    return total;
}

void pump();

void walkJob(const Request& request)
{
    const std::int64_t total = folderSizeWalk(request.path);
    {
        // Total, pending mark and count change under one lock. Otherwise `size` could find the
        // path neither cached nor pending and queue a second walk.
        std::lock_guard guard(state().lock);
        state().cache[request.path] = total;
        state().pending.erase(request.path);
        --state().active[request.lane];
    }
    // Posted after the total is stored, so an observer that asks again finds it.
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
            // Searches from the back, where the newest requests are. With A in lane "/" and then B
            // and C in lane "/mnt", which already has two walks, C and B are passed over and A is
            // picked. An index equal to the queue's size means nothing can start, which covers an
            // empty queue too.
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
            // Counted under the same lock as the choice, so pumps running at once cannot overfill
            // a lane.
            ++state().active[picked.lane];
        }
        Dispatch::globalAsync(QoS::background, [picked] { walkJob(picked); });
    }
}

} // namespace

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
    // The scan starts at "/a/" and not at "/a", because a sibling such as "/a.b" sorts between the
    // two and would end the loop too early.
    const std::string prefix = path + "/";
    auto it = cache.lower_bound(prefix);
    while (it != cache.end() && it->first.compare(0, prefix.size(), prefix) == 0)
        it = cache.erase(it);
}

bool walked(const DirNode& node)
{
    return node.isDir && node.path != "/" && !driveSpace(node.path);
}

void walkTogether(const std::vector<std::string>& paths)
{
    std::vector<std::string> missing;
    {
        std::lock_guard guard(state().lock);
        for (const std::string& path : paths)
            if (state().cache.count(path) == 0 &&
                std::find(missing.begin(), missing.end(), path) == missing.end())
                missing.push_back(path);
    }
    if (missing.empty())
        return;
    // Totals come back in the order of `missing`, which lets the loop below pair them by index.
    const std::vector<std::int64_t> totals = folderSizeWalkAll(missing, folderSizeWalkThreads());
    std::lock_guard guard(state().lock);
    for (std::size_t i = 0; i < missing.size(); ++i)
        state().cache[missing[i]] = totals[i];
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
