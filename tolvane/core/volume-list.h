#pragma once

#include "tolvane/core/volume.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

/// The mounted volumes that the sidebar, the computer root, the drive card and the
/// `volumes` command list.
namespace VolumeList {

/// Volume names that are never listed: the names of a system's own volumes.
const std::set<std::string>& skipNames();

/// A volume that the mount table shows: its mount point and the name it is listed under
/// (its file system label, else the last component of the mount point, "/" for the root).
struct Candidate {
    std::string path;
    std::string name;
};

/// The visible mounts of the mount table as candidates, in table order. Reads only the
/// kernel's tables, never the volumes, so it does not block.
std::vector<Candidate> candidates();

/// The record of one candidate: none when its name is skipped, when it is no folder, when
/// its capacity cannot be read or when it has no blocks at all. Blocks while the volume
/// does not answer.
std::optional<Volume> probe(const Candidate& candidate);

/// The visible mounted volumes whose names are not skipped, sorted by name in code-point
/// order (equal names in the order their probes finished). Probes every volume at once on
/// global queues and waits for them at most 3 seconds after the last one was started; a
/// volume that has not answered by then is left out. A probe that is still running from an
/// earlier call is waited for again rather than started a second time, so a volume that
/// hangs holds one thread, however often the list is asked for. Any thread; blocks.
std::vector<Volume> mounted();

} // namespace VolumeList
