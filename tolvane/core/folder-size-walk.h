#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The bytes below `path`: the sum of the logical sizes of every entry that is not a
/// folder (files, symbolic links themselves, pipes, sockets, devices), hidden ones
/// included, a file with several links in the tree once per link. Symbolic links are not
/// followed except `path` itself; folders on other devices, folders that cannot be read
/// and entries whose status cannot be read are left out, as is a folder that is its own
/// ancestor (a bind mount loop). A path that cannot be read gives 0. Every entry is
/// reached relative to an open folder, however deep the tree; the walk keeps a bounded
/// number of folders open and its memory depends on the depth of the tree, not on its
/// number of entries. Runs on the calling thread.
std::int64_t folderSizeWalk(const std::string& path);

/// `folderSizeWalk` of each of `paths`, in that order, walked together on `threads`
/// threads (the calling one included): the subfolders of every tree are shared out among
/// them while the walk goes on, so one large folder keeps them all busy. Each entry is
/// counted once. Blocks the calling thread until every total is known.
std::vector<std::int64_t> folderSizeWalkAll(const std::vector<std::string>& paths, unsigned threads);

/// The number of threads a walk the user waits for uses on this machine.
unsigned folderSizeWalkThreads();
