#pragma once

#include "tolvane/core/folder-size-walk.h"

class DirNode;

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Folder sizes computed in the background and kept for the process.
///
/// `size` answers from a cache or queues a walk of the folder on the background queue and
/// answers nothing yet; when a walk ends, its result is cached and `infoChangedPost`
/// announces it. Walks are grouped in lanes, one per visible mounted volume other than
/// the root file system and one ("/") for everything else; at most two walks run at once
/// in a lane, lanes run independently, and the newest request is started first. One lock
/// guards the cache, the pending set, the queue and the running counts; it is never held
/// while the file system is read.
namespace FolderSizes {

/// The total in bytes of the folder at `path` when known. Otherwise none, after making
/// sure that one walk of it is queued or running. Each folder is walked at most once
/// between two `forget` calls that cover it. Any thread; never reads the file system
/// except in synchronous mode, where a miss walks the folder at once on the calling
/// thread and returns its total.
std::optional<std::int64_t> size(const std::string& path);

/// Drops the cached sizes of `path` and of every path below it ("/a" drops "/a" and
/// "/a/b", not "/ab"; "/" drops all). Queued and running walks are left alone: they still
/// store their results, and until then `size` answers none without queuing another walk.
void forget(const std::string& path);

/// True when the folder-size info of `node` is the total of a walk: a folder other than
/// "/" that is no mounted volume (whole volumes are never walked).
bool walked(const DirNode& node);

/// In synchronous mode: walks the folders of `paths` whose sizes are not cached yet all
/// at once, sharing them out among several threads, and caches their totals, so the
/// `size` of each then answers from the cache. Blocks the calling thread.
void walkTogether(const std::vector<std::string>& paths);

/// Switches synchronous mode on, for the command line, before its first request. Nothing
/// switches it off.
void setSynchronous();

/// True in synchronous mode.
bool synchronous();

/// The lane of `path` after its symbolic links are resolved: the mount point of the
/// visible mounted volume (other than "/") that holds it, else "/".
std::string lane(const std::string& path);

} // namespace FolderSizes
