#include "tolvane/platform/trash-op.h"

#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

/// A Trash folder: `files` holds the items, `info` their .trashinfo files.
struct TrashDir {
    std::string root;
    /// The folder that relative original paths start from; empty for the home trash,
    /// whose .trashinfo files hold absolute paths.
    std::string topdir;
};

std::string quoted(const std::string& name)
{
    return "\xE2\x80\x9C" + name + "\xE2\x80\x9D";
}

std::string failure(const std::string& name, int error)
{
    if (error == ENOENT)
        return "The file " + quoted(name) + " doesn\xE2\x80\x99t exist.";
    if (error == EACCES || error == EPERM)
        return quoted(name) + " couldn\xE2\x80\x99t be moved to the Trash because you don\xE2\x80\x99t have "
                              "permission to access it.";
    return quoted(name) + " couldn\xE2\x80\x99t be moved to the Trash: " + std::strerror(error) + ".";
}

std::string noTrash(const std::string& name)
{
    return quoted(name) +
           " couldn\xE2\x80\x99t be moved to the Trash because its volume has no usable Trash.";
}

/// The device of the folder at `path`, or of its nearest existing ancestor.
dev_t folderDevice(std::string path)
{
    struct stat st {};
    while (sysCalls().stat(path.c_str(), &st) != 0) {
        const std::string up = pathDeletingLastComponent(path);
        if (up.empty() || up == path)
            return 0;
        path = up;
    }
    return st.st_dev;
}

/// The Trash folders one move made, in the order they were made. Unless the move keeps
/// them, they are removed again, last first, so that a Trash that turned out unusable or
/// a move that failed leaves nothing behind. Only folders this move made are ever
/// removed, and only while they are empty.
class MadeFolders final {
public:
    MadeFolders() = default;
    ~MadeFolders()
    {
        if (m_keep)
            return;
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it)
            ::rmdir(it->c_str());
    }
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;

    void add(std::string path) { m_paths.push_back(std::move(path)); }
    void keep() { m_keep = true; }

private:
    std::vector<std::string> m_paths;
    bool m_keep = false;
};

/// The folder at `path` on `device`, made with mode 0700 when missing. It is made only
/// inside a folder of `device`, so that nothing is ever written on another volume. True
/// when it is a folder on `device`; a folder of a volume's shared top level must moreover
/// be our own and no symbolic link, so that nobody else can steer where items go.
bool usableFolder(const std::string& path, bool onSharedTop, dev_t device, MadeFolders& made)
{
    struct stat st {};
    const std::string up = pathDeletingLastComponent(path);
    if (sysCalls().stat(up.empty() ? "." : up.c_str(), &st) != 0 || st.st_dev != device)
        return false;
    if (::mkdir(path.c_str(), 0700) == 0)
        made.add(path);
    if (!onSharedTop)
        return sysCalls().stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == device;
    return sysCalls().lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           st.st_dev == device;
}

std::string homeTrashRoot()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string base =
        data != nullptr && data[0] == '/' ? std::string(data) : pathHome() + "/.local/share";
    return base + "/Trash";
}

/// The top folder of the volume `device` that holds the folder `folder` (already
/// resolved): the last folder upwards that is still on `device`. Nothing when `folder`
/// itself is on another volume: the item is then the top of its own volume (a mount
/// point), and no Trash of that volume lies outside the item to take it.
std::optional<std::string> volumeTop(std::string folder, dev_t device)
{
    struct stat st {};
    if (sysCalls().stat(folder.c_str(), &st) != 0 || st.st_dev != device)
        return std::nullopt;
    while (folder != "/") {
        const std::string up = pathDeletingLastComponent(folder);
        if (sysCalls().stat(up.c_str(), &st) != 0 || st.st_dev != device)
            break;
        folder = up;
    }
    return folder;
}

/// The Trash for an item on `device` inside the resolved folder `parent`, made when
/// missing, with the folders made for it noted in `made`; nothing when that volume has no
/// usable one. Every folder is checked to be on `device` before anything is made in it.
std::optional<TrashDir> trashFor(const std::string& parent, dev_t device, MadeFolders& made)
{
    std::optional<TrashDir> trash;
    const std::string home = homeTrashRoot();
    if (folderDevice(home) == device) {
        dirCreateAll(pathDeletingLastComponent(home));
        if (usableFolder(home, false, device, made))
            trash = TrashDir{home, {}};
    } else if (const std::optional<std::string> top = volumeTop(parent, device)) {
        const std::string prefix = *top == "/" ? std::string() : *top;
        const std::string uid = std::to_string(::getuid());
        // An administrator's shared .Trash must be a real, sticky folder; otherwise it
        // is passed over for the user's own .Trash-$uid.
        struct stat shared {};
        const std::string sharedRoot = prefix + "/.Trash";
        if (sysCalls().lstat(sharedRoot.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
            (shared.st_mode & S_ISVTX) != 0 && usableFolder(sharedRoot + "/" + uid, true, device, made))
            trash = TrashDir{sharedRoot + "/" + uid, *top};
        else if (usableFolder(prefix + "/.Trash-" + uid, true, device, made))
            trash = TrashDir{prefix + "/.Trash-" + uid, *top};
    }
    if (!trash)
        return std::nullopt;
    // The item is renamed, never copied: the Trash must be on the item's volume, which
    // `usableFolder` checks for each of its folders.
    const bool onSharedTop = !trash->topdir.empty();
    if (!usableFolder(trash->root + "/files", onSharedTop, device, made) ||
        !usableFolder(trash->root + "/info", onSharedTop, device, made))
        return std::nullopt;
    return trash;
}

/// The original path as a .trashinfo file holds it: bytes outside the unreserved URL
/// characters and "/" percent-encoded.
std::string encodePath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || std::strchr("/-_.!~*'()", ch) != nullptr;
        if (plain && byte != 0) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

std::string localTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(buffer, n);
}

/// `name` cut so that its .trashinfo file's name fits the file system's limit, at a
/// character boundary of UTF-8 text.
std::string fitted(std::string name, std::size_t room)
{
    if (name.size() <= room)
        return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.resize(cut);
    return name;
}

/// The name for the `n`th try: the item's name, then "name 2.ext", "name 3.ext", …
std::string candidateName(const std::string& name, int n)
{
    const std::size_t room = NAME_MAX - kInfoSuffix.size();
    if (n == 1)
        return fitted(name, room);
    const std::string ext = pathExtension(name);
    const std::string stem = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
    const std::string tail = " " + std::to_string(n) + (ext.empty() ? "" : "." + ext);
    return fitted(stem, room > tail.size() ? room - tail.size() : 0) + tail;
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = sysCalls().write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Renames without ever replacing what is at `to`. File systems without that kind of
/// rename get a plain one after a check that `to` is free.
int renameNoReplace(const char* from, const char* to)
{
    if (sysCalls().renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat st {};
    if (sysCalls().lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return sysCalls().rename(from, to);
}

} // namespace

namespace TrashOp {

Outcome trash(const std::string& path)
{
    std::string item = path;
    while (item.size() > 1 && item.back() == '/')
        item.pop_back();
    const std::string name = pathLastComponent(item);
    struct stat st {};
    if (item.empty() || sysCalls().lstat(item.c_str(), &st) != 0)
        return {std::nullopt, failure(name, item.empty() ? ENOENT : errno)};
    if (name == "/" || name == "." || name == "..")
        return {std::nullopt, failure(name, name == "/" ? EBUSY : EINVAL)};

    std::string parent = pathDeletingLastComponent(item);
    char resolved[PATH_MAX];
    if (::realpath(parent.empty() ? "." : parent.c_str(), resolved) == nullptr)
        return {std::nullopt, failure(name, errno)};
    parent = resolved;
    const std::string original = (parent == "/" ? std::string() : parent) + "/" + name;

    MadeFolders made;
    const std::optional<TrashDir> trash = trashFor(parent, st.st_dev, made);
    if (!trash)
        return {std::nullopt, noTrash(name)};
    // A volume's own Trash records the place relative to the volume's top folder.
    const std::string stored = trash->topdir.empty()
                                   ? original
                                   : original.substr(trash->topdir == "/" ? 1 : trash->topdir.size() + 1);
    const std::string info =
        "[Trash Info]\nPath=" + encodePath(stored) + "\nDeletionDate=" + localTimeText() + "\n";

    // Claim a name by creating its .trashinfo file exclusively, then move the item in.
    for (int n = 1; n < 100000; ++n) {
        const std::string candidate = candidateName(name, n);
        const std::string infoPath = trash->root + "/info/" + candidate + std::string(kInfoSuffix);
        const std::string target = trash->root + "/files/" + candidate;
        const int fd = sysCalls().open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return {std::nullopt, failure(name, errno)};
        struct stat taken {};
        if (sysCalls().lstat(target.c_str(), &taken) == 0) {
            // An item without its .trashinfo file; its name stays taken.
            ::close(fd);
            ::unlink(infoPath.c_str());
            continue;
        }
        const bool written = writeAll(fd, info) && ::fsync(fd) == 0;
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(infoPath.c_str());
            return {std::nullopt, failure(name, writeError)};
        }
        if (renameNoReplace(item.c_str(), target.c_str()) != 0) {
            const int moveError = errno;
            ::unlink(infoPath.c_str());
            if (moveError == EEXIST)
                continue;
            return {std::nullopt, failure(name, moveError)};
        }
        made.keep();
        return {Result{path, target}, {}};
    }
    return {std::nullopt, failure(name, EEXIST)};
}

} // namespace TrashOp
