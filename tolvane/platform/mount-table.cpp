/*
 * Turns the kernel's mount table into entries and answers which of them to show and which one
 * holds a path. One parsed table is kept behind a mutex, and a poll on the kernel's file decides
 * when to read it again. Callers share an immutable table, so a refresh puts a new one in its
 * place and leaves those already handed out unchanged. Labels and capacities do not come from the
 * table but from udev's links and statvfs.
 */
#include "tolvane/platform/mount-table.h"

#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <unistd.h>

namespace {

/// Decodes the "\ooo" escapes that the table uses for blanks, tabs, line feeds and backslashes.
std::string unescapeOctal(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
        // All three digits must be there and be octal, else the backslash stays as text. For \040
        // the sum is 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                            (field[i + 3] - '0')));
            // Skips the three digits; the loop's own increment passes the backslash.
            i += 3;
            continue;
        }
        out.push_back(field[i]);
    }
    return out;
}

/// Decodes the "\xHH" escapes of udev's link names ("My\x20Disk").
std::string unescapeHex(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::string hex(name.substr(i + 2, 2));
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            // The end pointer tells whether both characters were used: \x20 gives 32, while \x2g
            // stops after one digit and stays as it stands.
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

// The fields are views into the line and are valid only as long as its text. A run of blanks
// separates like a single one.
std::vector<std::string_view> splitBlanks(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Leaves out the folder itself: /mnt/usb is below /mnt, but /mnt is not.
bool strictlyBelow(std::string_view path, std::string_view folder)
{
    return path.size() > folder.size() && pathIsUnder(path, folder);
}

const std::set<std::string, std::less<>>& networkTypes()
{
    static const std::set<std::string, std::less<>> s_types = {
        "nfs",         "nfs4",        "cifs",           "smb3",       "smbfs", "ncpfs",
        "afs",         "ceph",        "glusterfs",      "lustre",     "davfs", "fuse.sshfs",
        "fuse.rclone", "fuse.davfs2", "fuse.glusterfs", "fuse.cephfs"};
    return s_types;
}

} // namespace

std::vector<MountEntry> mountTable()
{
    std::string text;
    if (!sysCalls().mountInfo(&text))
        return {};
    return mountTableParse(text);
}

std::shared_ptr<const std::vector<MountEntry>> mountTableCurrent()
{
    // The watch below follows the real kernel file and knows nothing of a replaced reader, so the
    // kept table is bypassed.
    if (sysCalls().mountInfo != &SysCalls::readMountInfo)
        return std::make_shared<const std::vector<MountEntry>>(mountTable());
    static std::mutex s_lock;
    static std::shared_ptr<const std::vector<MountEntry>> s_table;
    static int s_watch = -1;
    std::lock_guard guard(s_lock);
    // The kernel marks an open mount table with a priority event whenever the table
    // changes, and a poll clears the mark. The watch is opened before the first reading,
    // so no change between the two goes unseen.
    if (s_watch < 0)
        s_watch = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    pollfd watch{s_watch, POLLPRI, 0};
    // The zero timeout makes the poll return at once. An error result is nonzero too and leads to
    // a new reading. A watch that did not open needs its own test, because poll ignores negative
    // descriptors and would report no change.
    const bool changed = s_watch < 0 || ::poll(&watch, 1, 0) != 0;
    if (!s_table || changed)
        s_table = std::make_shared<const std::vector<MountEntry>>(mountTable());
    return s_table;
}

std::vector<MountEntry> mountTableParse(std::string_view text)
{
    // "36 35 98:0 /root /mnt/point rw,noatime master:1 - ext3 /dev/root rw,errors=continue":
    // the mount point is the fifth field; after the "-" separator come type and source.
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string_view> fields = splitBlanks(line);
        // Six fixed fields come first, then a varying number of optional ones, so the search for
        // the separator starts at index 6. In the sample above it stands at 7, with the type at 8
        // and the source at 9.
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        if (fields.size() < 5 || dash + 1 >= fields.size())
            continue;
        MountEntry entry;
        // Decoding has to follow the split, or a blank inside a mount point would break the field
        // in two.
        entry.mountPoint = unescapeOctal(fields[4]);
        entry.fsType = unescapeOctal(fields[dash + 1]);
        entry.source = dash + 2 < fields.size() ? unescapeOctal(fields[dash + 2]) : std::string();
        if (entry.mountPoint.empty() || entry.mountPoint.front() != '/')
            continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool mountIsVisible(const MountEntry& entry)
{
    const std::string_view point = entry.mountPoint;
    // One condition is enough. A tmpfs on /run meets none of them and stays hidden.
    return point == "/" || entry.source.rfind("/dev/", 0) == 0 || strictlyBelow(point, "/media") ||
           strictlyBelow(point, "/run/media") || strictlyBelow(point, "/mnt") ||
           networkTypes().count(entry.fsType) > 0;
}

std::vector<MountEntry> mountsVisible(const std::vector<MountEntry>& table)
{
    std::vector<MountEntry> out;
    for (const MountEntry& entry : table) {
        if (!mountIsVisible(entry))
            continue;
        bool stacked = false;
        for (MountEntry& earlier : out) {
            if (earlier.mountPoint == entry.mountPoint) {
                // The later mount takes over the earlier one's place in the list: mounts at
                // /mnt/a, /mnt/b and /mnt/a again give the second /mnt/a, then /mnt/b.
                earlier = entry;
                stacked = true;
            }
        }
        if (!stacked)
            out.push_back(entry);
    }
    return out;
}

std::string mountPointOf(const std::vector<MountEntry>& table, std::string_view resolvedPath)
{
    std::string best = "/";
    // The longest match wins whatever the table order. For /mnt/usb/x, the entry /mnt/usb beats
    // /mnt, while /mnt/us is no match because whole components are compared.
    for (const MountEntry& entry : table)
        if (entry.mountPoint.size() > best.size() && pathIsUnder(resolvedPath, entry.mountPoint))
            best = entry.mountPoint;
    return best;
}

std::map<std::string, std::string> mountLabels()
{
    std::map<std::string, std::string> labels;
    const std::string folder = "/dev/disk/by-label";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return labels;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        char resolved[PATH_MAX];
        // The entries are links to device nodes, and the resolved target is the key. A link that
        // does not resolve is left out.
        if (::realpath((folder + "/" + name).c_str(), resolved) != nullptr)
            labels[resolved] = unescapeHex(name);
    }
    ::closedir(dir);
    return labels;
}

std::optional<MountSpace> mountSpace(const std::string& path)
{
    struct statvfs st {};
    if (sysCalls().statvfs(path.c_str(), &st) != 0)
        return std::nullopt;
    // Linux counts the block totals in fragments of f_frsize bytes.
    const auto unit = static_cast<std::int64_t>(st.f_frsize != 0 ? st.f_frsize : st.f_bsize);
    // Both factors are widened before multiplying, so 1000 blocks of 4096 bytes give 4096000 in 64
    // bits. f_bavail leaves out the blocks reserved for privileged users, which f_bfree would
    // include.
    return MountSpace{static_cast<std::int64_t>(st.f_blocks) * unit,
                      static_cast<std::int64_t>(st.f_bavail) * unit};
}
