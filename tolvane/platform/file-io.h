#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Whole-file reads and writes of the program's small configuration files.

/// The outcome of a write or an edit: empty `error` on success, else why it failed (the
/// file's path and the system's reason), in words fit to show the user.
struct FileResult {
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }

    /// A failure: `path` followed by ": " and `reason`.
    static FileResult failure(const std::string& path, const std::string& reason);
};

/// What reading a configuration file found.
struct FileRead {
    enum class Status {
        Read,      ///< `data` holds the file's bytes
        Missing,   ///< nothing at the path (a dangling symbolic link included)
        Unreadable ///< something there that cannot be read as a file; `error` says why
    };
    Status status = Status::Missing;
    std::string data;
    std::string error;
};

/// The most a configuration file may hold: a larger one is unreadable.
inline constexpr std::size_t kFileReadLimit = 16u << 20;

/// Reads the regular file at `path` whole without ever blocking on it: a FIFO, a device,
/// a folder or a file larger than `limit` is Unreadable, never waited on or read.
FileRead fileRead(const std::string& path, std::size_t limit = kFileReadLimit);

/// The bytes of the file at `path`, or nothing when `fileRead` finds it missing or
/// unreadable.
std::optional<std::string> fileReadAll(const std::string& path);

/// Writes `data` to a temporary file in the folder of `path`, flushes it to the disk and
/// renames it over `path`, so that a crash or a full disk leaves the old file intact.
/// The new file keeps the old file's permissions. A symbolic link at `path` stays a
/// link: the text replaces the file it points to, which is made when the link dangles.
/// On failure the temporary file is removed and the answer says why.
FileResult fileWriteAtomic(const std::string& path, std::string_view data);

/// Creates the folder `path` with every missing folder above it. True when it exists
/// afterwards.
bool dirCreateAll(const std::string& path);

/// True when something exists at `path` (symbolic links followed); `isDir` tells whether
/// it is a folder.
bool fileExists(const std::string& path, bool* isDir = nullptr);
