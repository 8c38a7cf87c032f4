/*
 * Builds the list of mounted volumes in two stages: the mount table gives named candidates, then a
 * background probe of each one reads its folder status and space. Running probes sit in one
 * process-wide table, keyed by mount point and guarded by a mutex, and a call that finds its mount
 * point there joins that probe. The answers gather in a shared result, of which a sorted copy is
 * returned.
 */
#include "tolvane/core/volume-list.h"

#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/mount-table.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

using Delivery = std::function<void(const std::optional<Volume>&)>;

/// A probe that has been started and not finished, with the calls waiting for it.
struct RunningProbe {
    std::vector<Delivery> waiting;
};

struct Probes {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<RunningProbe>> running; // by mount point
};

// Never destroyed: a probe that hangs may finish while the process exits.
Probes& probes()
{
    static Probes* s_probes = new Probes;
    return *s_probes;
}

/// Hands the result of the probe of `candidate` to `deliver` once it is known, starting
/// the probe unless one is running for the same mount point.
void probeAsync(const VolumeList::Candidate& candidate, Delivery deliver)
{
    std::shared_ptr<RunningProbe> started;
    {
        std::lock_guard guard(probes().lock);
        // Indexing adds an empty pointer for an unknown mount point, so an empty slot means that
        // no probe is running and this call has to start one.
        std::shared_ptr<RunningProbe>& slot = probes().running[candidate.path];
        if (slot) {
            // The joined probe answers with the name from the candidate that started it, not from
            // this one.
            slot->waiting.push_back(std::move(deliver));
            return;
        }
        slot = started = std::make_shared<RunningProbe>();
        started->waiting.push_back(std::move(deliver));
    }
    Dispatch::globalAsync(QoS::standard, [candidate, started] {
        const std::optional<Volume> volume = VolumeList::probe(candidate);
        std::vector<Delivery> waiting;
        {
            std::lock_guard guard(probes().lock);
            // The entry goes and the waiters are taken under one lock: an earlier call is in the
            // taken list, a later one starts a new probe, and no delivery is lost between.
            probes().running.erase(candidate.path);
            waiting = std::move(started->waiting);
        }
        // The lock is released by now, so a waiter may take locks of its own or ask for another
        // probe.
        for (const Delivery& waiter : waiting)
            waiter(volume);
    });
}

} // namespace

namespace VolumeList {

const std::set<std::string>& skipNames()
{
    static const std::set<std::string> s_names = {
        "Macintosh HD", "Macintosh HD - Data", "Recovery", "Preboot", "VM", "Update"};
    return s_names;
}

std::vector<Candidate> candidates()
{
    const std::vector<MountEntry> mounts = mountsVisible(mountTable());
    std::map<std::string, std::string> labels;
    if (std::any_of(mounts.begin(), mounts.end(),
                    [](const MountEntry& m) { return m.source.rfind("/dev/", 0) == 0; }))
        labels = mountLabels();
    std::vector<Candidate> out;
    for (const MountEntry& mount : mounts) {
        std::string name;
        char device[PATH_MAX];
        // The labels are looked up by real device path, so a source that is a link under /dev is
        // resolved first. A source that does not resolve leaves the name to the mount point.
        if (!labels.empty() && ::realpath(mount.source.c_str(), device) != nullptr) {
            const auto found = labels.find(device);
            if (found != labels.end())
                name = found->second;
        }
        if (name.empty())
            name = pathLastComponent(mount.mountPoint);
        out.push_back({mount.mountPoint, name});
    }
    return out;
}

std::optional<Volume> probe(const Candidate& candidate)
{
    if (candidate.name.empty() || skipNames().count(candidate.name) > 0)
        return std::nullopt;
    struct stat st {};
    if (sysCalls().stat(candidate.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const std::optional<MountSpace> space = mountSpace(candidate.path);
    if (!space || space->totalBytes <= 0)
        return std::nullopt;
    return Volume{candidate.name, candidate.path, space->totalBytes, space->freeBytes};
}

std::vector<Volume> mounted()
{
    struct Results {
        std::mutex lock;
        std::vector<Volume> volumes;
    };
    // Shared with the deliveries because a late probe can still add its volume after this function
    // has returned.
    const auto results = std::make_shared<Results>();
    DispatchGroup group;
    for (const Candidate& candidate : candidates()) {
        // Entered before the probe starts, so its leave cannot come first.
        group.enter();
        probeAsync(candidate, [results, group](const std::optional<Volume>& volume) mutable {
            if (volume) {
                std::lock_guard guard(results->lock);
                results->volumes.push_back(*volume);
            }
            group.leave();
        });
    }
    // Whether every probe answered or the time ran out makes no difference here.
    group.wait(std::chrono::milliseconds(3000));
    std::vector<Volume> volumes;
    {
        std::lock_guard guard(results->lock);
        volumes = results->volumes;
    }
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const Volume& a, const Volume& b) { return a.name < b.name; });
    return volumes;
}

} // namespace VolumeList
