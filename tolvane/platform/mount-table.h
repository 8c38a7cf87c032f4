#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The kernel's table of mounted file systems and the capacities of mounted volumes.
/// Reading the table never touches the mounted file systems themselves, so it cannot
/// hang on an unresponsive network mount; `mountSpace` can. Any thread.

/// One mounted file system.
struct MountEntry {
    std::string mountPoint; ///< absolute path where it is mounted
    std::string source;     ///< "/dev/sda1", "server:/export", "tmpfs", …
    std::string fsType;     ///< "ext4", "nfs4", "fuse.sshfs", …

    bool operator==(const MountEntry&) const = default;
};

/// The mounts in table order, later mounts stacking over earlier ones at the same point;
/// empty when the table cannot be read.
std::vector<MountEntry> mountTable();

/// The mount table as `mountTable` reads it, kept and shared: it is read again only when
/// the kernel reports that a file system was mounted or unmounted since the last reading,
/// so asking for it for every item of a folder costs no table reads. (A table reader that
/// replaces the system's, in tests, is asked every time.)
std::shared_ptr<const std::vector<MountEntry>> mountTableCurrent();

/// The entries of a mount table text in the format of /proc/self/mountinfo, with the
/// octal escapes of blanks, tabs, line feeds and backslashes decoded. Lines that do not
/// have the format are skipped.
std::vector<MountEntry> mountTableParse(std::string_view text);

/// True for the mounts that are shown as volumes: the root file system, file systems on a
/// device ("/dev/…"), anything mounted below /media, /run/media or /mnt, and network file
/// systems. Whether the volume is ready and has a size is for `mountSpace` to tell.
bool mountIsVisible(const MountEntry& entry);

/// The visible mounts of `table`, one per mount point (the topmost), in table order.
std::vector<MountEntry> mountsVisible(const std::vector<MountEntry>& table);

/// The mount point of the file system that holds `resolvedPath` (an absolute path whose
/// symbolic links are resolved): the longest mount point that is the path or lies above
/// it. "/" when the table has none.
std::string mountPointOf(const std::vector<MountEntry>& table, std::string_view resolvedPath);

/// The file system labels of the devices that have one, keyed by the device's resolved
/// path ("/dev/sdb1" → "Backup"), from /dev/disk/by-label.
std::map<std::string, std::string> mountLabels();

/// The capacity of a mounted file system in bytes.
struct MountSpace {
    std::int64_t totalBytes = 0; ///< all blocks
    std::int64_t freeBytes = 0;  ///< the blocks available to an unprivileged user
};

/// The capacity of the file system that holds `path` (statvfs); none when it cannot be
/// read. Blocks on an unresponsive mount.
std::optional<MountSpace> mountSpace(const std::string& path);
