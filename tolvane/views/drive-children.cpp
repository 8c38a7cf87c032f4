#include "tolvane/views/drive-children.h"

#include "tolvane/core/info-changed.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/dispatch.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

struct State {
    std::mutex lock;
    std::unordered_map<std::string, DriveChildren::Children> cache;
    std::unordered_set<std::string> busy;
    std::uint64_t started = 0;
};

// Never destroyed: a scan may end while the process exits.
State& state()
{
    static State* s_state = new State;
    return *s_state;
}

void scanJob(const std::string& path)
{
    // The scanner takes one snapshot of the settings for the whole read.
    auto children = std::make_shared<const std::vector<DirNodePtr>>(Scanner::scan(path, 1)->children);
    {
        std::lock_guard guard(state().lock);
        state().cache[path] = std::move(children);
        state().busy.erase(path);
    }
    infoChangedPost();
}

} // namespace

namespace DriveChildren {

Children of(const std::string& path)
{
    std::lock_guard guard(state().lock);
    if (const auto found = state().cache.find(path); found != state().cache.end())
        return found->second;
    if (state().busy.insert(path).second) {
        ++state().started;
        // Submitting does not wait, so it may happen under the lock.
        Dispatch::globalAsync(QoS::utility, [path] { scanJob(path); });
    }
    return nullptr;
}

std::uint64_t scansStarted()
{
    std::lock_guard guard(state().lock);
    return state().started;
}

} // namespace DriveChildren
