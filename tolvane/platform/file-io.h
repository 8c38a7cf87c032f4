#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Whole-file reads and writes of the program's small configuration files.

/// The bytes of the file at `path`, or nothing when it cannot be read (missing, a
/// folder, no permission).
std::optional<std::string> fileReadAll(const std::string& path);

/// Writes `data` to a temporary file in the folder of `path`, flushes it to the disk and
/// renames it over `path`, so that a crash or a full disk leaves the old file intact.
/// The new file keeps the old file's permissions. Returns false on any failure, after
/// removing the temporary file.
bool fileWriteAtomic(const std::string& path, std::string_view data);

/// Creates the folder `path` with every missing folder above it. True when it exists
/// afterwards.
bool dirCreateAll(const std::string& path);

/// True when something exists at `path` (symbolic links followed); `isDir` tells whether
/// it is a folder.
bool fileExists(const std::string& path, bool* isDir = nullptr);
