#include "tolvane/peek/items/lab-item.h"

#include "tolvane/core/fmt.h"
#include "tolvane/core/lab-group-kind.h"
#include "tolvane/core/volume-list.h"
#include "tolvane/platform/mime-type.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>

namespace {

constexpr const char* kFolderType = "inode/directory";

bool isVisible(const char* name)
{
    return name[0] != '.';
}

/// The visible entry names of an open folder stream, in listing order; closes it.
std::vector<std::string> visibleNames(DIR* dir)
{
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (isVisible(entry->d_name))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

/// The number of visible entries of an open folder stream; closes it.
std::int64_t countVisible(DIR* dir)
{
    std::int64_t count = 0;
    while (const dirent* entry = ::readdir(dir))
        count += isVisible(entry->d_name) ? 1 : 0;
    ::closedir(dir);
    return count;
}

/// The visible entries of the folder `name` inside the open folder `dirFd` (or of the
/// path `name` when `dirFd` is AT_FDCWD); 0 when it cannot be listed.
std::int64_t countVisibleAt(int dirFd, const char* name)
{
    const int fd = sysCalls().openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return 0;
    }
    return countVisible(dir);
}

/// The first `limit` of `names` in natural order. Sort keys are built once; equal keys
/// (only identical names) keep the listing's order.
std::vector<std::string> naturalFirst(std::vector<std::string> names, std::size_t limit)
{
    limit = std::min(limit, names.size());
    if (limit == 0)
        return {};
    std::string keys;
    std::vector<std::size_t> ends;
    ends.reserve(names.size());
    for (const std::string& name : names) {
        textAppendStandardSortKey(keys, name);
        ends.push_back(keys.size());
    }
    auto key = [&](std::size_t i) {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(keys).substr(begin, ends[i] - begin);
    };
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto before = [&](std::size_t a, std::size_t b) {
        const int c = key(a).compare(key(b));
        return c != 0 ? c < 0 : a < b;
    };
    if (limit < order.size())
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(limit), order.end(),
                          before);
    else
        std::sort(order.begin(), order.end(), before);
    std::vector<std::string> out;
    out.reserve(limit);
    for (std::size_t i = 0; i < limit; ++i)
        out.push_back(std::move(names[order[i]]));
    return out;
}

/// The description and group of a type, looked up once per type during one listing.
class TypeFacts final {
public:
    struct Facts {
        std::string kind;
        std::string group;
    };

    const Facts& of(bool isDir, const std::optional<std::string>& type)
    {
        const std::string key = (isDir ? "d" : "f") + type.value_or(std::string());
        auto found = m_facts.find(key);
        if (found != m_facts.end())
            return found->second;
        Facts facts;
        if (isDir) {
            facts.kind = "Folder";
        } else {
            facts.kind = type ? mimeComment(*type) : std::string();
            if (facts.kind.empty())
                facts.kind = "Document";
        }
        facts.group = labGroup(isDir, type);
        return m_facts.emplace(key, std::move(facts)).first->second;
    }

private:
    std::map<std::string, Facts> m_facts;
};

/// The item of a path already resolved, whose status `st` was read (`found` false when
/// it could not be). A folder is counted through `dirFd` and `entry` (the path itself
/// with AT_FDCWD).
LabItem itemOf(std::string resolved, std::string name, bool found, const struct stat& st, int dirFd,
               const char* entry, TypeFacts& facts)
{
    LabItem item;
    item.name = std::move(name);
    std::optional<std::string> type;
    if (found) {
        item.isDir = S_ISDIR(st.st_mode);
        item.date = static_cast<std::int64_t>(st.st_mtim.tv_sec);
        item.bytes = item.isDir ? 0 : static_cast<std::int64_t>(st.st_size);
        item.count = item.isDir ? countVisibleAt(dirFd, entry) : -1;
        type = item.isDir ? std::string(kFolderType) : mimeTypeForName(pathLastComponent(resolved));
    }
    const TypeFacts::Facts& known = facts.of(item.isDir, type);
    item.kind = known.kind;
    item.group = known.group;
    item.path = std::move(resolved);
    return item;
}

LabItem statWith(const std::string& path, const std::string& name, TypeFacts& facts)
{
    std::string resolved = pathResolveSymlinks(path);
    struct stat st {};
    const bool found = sysCalls().stat(resolved.c_str(), &st) == 0;
    const std::string entry = resolved;
    return itemOf(std::move(resolved), name, found, st, AT_FDCWD, entry.c_str(), facts);
}

} // namespace

LabItem labStat(const std::string& path, const std::string& name)
{
    TypeFacts facts;
    return statWith(path, name, facts);
}

std::vector<std::string> labChildren(const std::string& path, std::size_t limit)
{
    if (limit == 0)
        return {};
    DIR* dir = sysCalls().opendir(path.c_str());
    if (dir == nullptr)
        return {};
    std::vector<std::string> names = naturalFirst(visibleNames(dir), limit);
    for (std::string& name : names)
        name = path + "/" + name;
    return names;
}

std::vector<LabItem> labChildItems(const std::string& path, std::size_t limit)
{
    if (limit == 0)
        return {};
    const int fd = sysCalls().openat(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const int listFd = ::dup(fd);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (dir == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        ::close(fd);
        return {};
    }
    const std::vector<std::string> names = naturalFirst(visibleNames(dir), limit);

    // The same records as labStat of each child, without resolving every child's path
    // from the root again: the folder is resolved once, and only links are followed
    // one by one.
    const std::string base = pathResolveSymlinks(path);
    const std::string prefix = base == "/" ? std::string() : base;
    TypeFacts facts;
    std::vector<LabItem> items;
    items.reserve(names.size());
    for (const std::string& name : names) {
        struct stat st {};
        const bool found = sysCalls().fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (found && S_ISLNK(st.st_mode)) {
            items.push_back(statWith(path + "/" + name, name, facts));
            continue;
        }
        items.push_back(itemOf(prefix + "/" + name, name, found, st, fd, name.c_str(), facts));
    }
    ::close(fd);
    return items;
}

std::vector<LabItem> labDataOverview()
{
    std::vector<LabItem> items;
    items.push_back(labStat(pathHome(), "Home"));
    for (const Volume& volume : VolumeList::mounted()) {
        const LabItem read = labStat(volume.path, volume.name);
        LabItem drive;
        drive.name = volume.name;
        drive.path = volume.path;
        drive.isDir = true;
        drive.bytes = volume.totalBytes - volume.freeBytes;
        drive.capacity = volume.totalBytes;
        drive.date = read.date;
        drive.count = read.count;
        drive.kind = "Drive";
        drive.group = "Drives";
        items.push_back(std::move(drive));
    }
    return items;
}

std::string labMeta(const LabItem& item)
{
    if (item.isDrive())
        return Fmt::human(item.capacity - item.bytes) + " free of " + Fmt::human(item.capacity);
    if (item.isDir) {
        if (item.count == 1)
            return "1 item";
        return std::to_string(std::max<std::int64_t>(item.count, 0)) + " items";
    }
    return Fmt::human(item.bytes);
}
