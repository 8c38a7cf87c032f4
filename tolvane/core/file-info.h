#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A metadata snapshot of one item, for the `info` command and the window's info alert.
/// A symbolic link is described as itself, not as what it points to.
struct FileInfo {
    std::string path;      ///< the path exactly as asked
    std::string name;      ///< its last component
    std::string kind;      ///< the MIME type name, "unknown" when it cannot be read
    std::int64_t size = 0; ///< bytes; 0 for folders and when unknown
    std::optional<std::int64_t>
        created; ///< birth time in whole seconds since 1970, when the file system keeps it
    std::optional<std::int64_t> modified; ///< content modification in whole seconds since 1970
    std::string permissions;              ///< the permission bits in octal ("644", "4755"), "0" when unknown
    /// Why the item's status could not be read (it does not exist, a folder on the way
    /// cannot be searched, …); empty when it was read.
    std::string error;

    /// The snapshot of `path` (relative paths against the current folder). Never fails:
    /// an item whose status cannot be read gives its name, "unknown", 0, no dates and "0",
    /// and the reason in `error`. Caller's thread.
    static FileInfo gather(const std::string& path);
};
