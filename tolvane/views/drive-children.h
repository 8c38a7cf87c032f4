#pragma once

#include "tolvane/core/dir-node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The top-level items of drives and folders that the drive breakdown lists, read once
/// per process in the background and kept: a path is first unknown, then scanning, then
/// cached for good (neither a window refresh nor a change on disk drops it). One lock
/// guards the cache and the set of paths being scanned; the scan itself runs outside it.
namespace DriveChildren {

/// A finished scan's children, shared and never changed.
using Children = std::shared_ptr<const std::vector<DirNodePtr>>;

/// The children of `path`, one level deep, in the scanner's order, when a scan of it has
/// finished. Otherwise nullptr, after making sure that one scan of it is running: the first miss submits a
/// job to the utility queue that scans the path with `Scanner::scan`, stores the children and then asks for
/// an info-changed post; a miss while that job runs starts nothing. Any thread; never reads the file system
/// itself.
Children of(const std::string& path);

/// How many scans have been started in this process.
std::uint64_t scansStarted();

} // namespace DriveChildren
