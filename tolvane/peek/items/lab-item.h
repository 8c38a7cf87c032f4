#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One item of Peek mode: a file, a folder or a drive, read from the file system when it
/// is made and never changed afterwards. Peek reads the file system itself, synchronously
/// on the main thread, instead of drawing the pane's browsing tree. Names and paths hold
/// the file system's bytes.
struct LabItem {
    /// The name shown: a child's last path component, "Home", a volume's or a favorite's name.
    std::string name;
    /// Absolute path: resolved of symbolic links for items read by `labStat`, the mount
    /// point as listed for drives.
    std::string path;
    /// A folder; drives are always folders.
    bool isDir = false;
    /// The file size in bytes (0 when there is none); the used bytes of a drive.
    std::int64_t bytes = 0;
    /// A drive's total bytes; 0 for everything else.
    std::int64_t capacity = 0;
    /// Content modification in whole seconds since 1970, when known.
    std::optional<std::int64_t> date;
    /// The type's description; "Folder" or "Document" without one, "Drive" for drives.
    std::string kind;
    /// Visible entries of a folder (names not beginning with "."); 0 when it cannot be
    /// listed; -1 for anything that is no folder.
    std::int64_t count = -1;
    /// The kind group title; "Drives" for drives; a favorites section's title in the
    /// favorites card.
    std::string group;

    /// A drive: `capacity` is at least 1.
    bool isDrive() const { return capacity >= 1; }

    bool operator==(const LabItem&) const = default;
};

/// The item at `path` (links resolved), shown as `name`. An unreadable path gives a
/// file item without size, date or count ("Document", its group for an unknown type); a
/// folder that cannot be listed keeps `isDir` with count 0. Types are judged by name,
/// without opening files. Main thread; blocks while it reads.
LabItem labStat(const std::string& path, const std::string& name);

/// Full paths (`path` + "/" + name, joined as it stands) of the first `limit` visible
/// entries of the folder at `path` in natural name order; none when it cannot be listed
/// or `limit` is 0. Main thread; blocks.
std::vector<std::string> labChildren(const std::string& path, std::size_t limit);

/// The items of `labChildren(path, limit)`, in order, each as `labStat` of the child
/// with its last path component as name. Main thread; blocks.
std::vector<LabItem> labChildItems(const std::string& path, std::size_t limit);

/// The computer overview: the home folder as "Home", then every listed mounted volume as
/// a drive (used and total bytes, "Drive", group "Drives"). Main thread; blocks up to the
/// volume list's timeout.
std::vector<LabItem> labDataOverview();

/// The line under an item's name: "X free of Y" for a drive, "1 item" / "N items" for a
/// folder (a negative count as 0), else the file's size.
std::string labMeta(const LabItem& item);
