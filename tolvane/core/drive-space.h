#pragma once

#include "tolvane/core/volume.h"

#include <optional>
#include <string>

/// The volume mounted exactly at `path`, or none when the path is not a mount point or
/// cannot be read. Answers, none included, are kept for 5 seconds per path as given, so
/// each path costs at most one statvfs per 5 seconds. Any thread.
std::optional<Volume> driveSpace(const std::string& path);

/// The uncached reading behind `driveSpace`: the volume is named after the last component
/// of `path` ("/" for "/"), its path is `path` unchanged (a symbolic link to a mount point
/// counts as that mount point), and its sizes come from statvfs.
std::optional<Volume> driveSpaceRead(const std::string& path);
