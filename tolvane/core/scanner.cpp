#include "tolvane/core/scanner.h"

#include "tolvane/core/settings.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A folder on the way from the root of a deep read down to the folder being read.
struct FolderId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FolderId&) const = default;
};

struct Entry {
    std::string name;
    std::uint8_t type;
};

struct ReadContext {
    bool showHidden;
    std::vector<FolderId> ancestors;
};

std::string childPath(const std::string& path, const std::string& name)
{
    if (path == "/")
        return "/" + name;
    std::string out;
    out.reserve(path.size() + 1 + name.size());
    out.append(path).push_back('/');
    out.append(name);
    return out;
}

DirNodePtr nodeFromStatus(const std::string& name, std::string path, std::uint8_t dType, const struct stat* st)
{
    bool isDir = false;
    std::int64_t size = 0;
    std::optional<std::int64_t> date;
    if (st != nullptr) {
        isDir = S_ISDIR(st->st_mode);
        size = isDir ? 0 : static_cast<std::int64_t>(st->st_size);
        date = static_cast<std::int64_t>(st->st_mtim.tv_sec);
    } else {
        isDir = dType == DT_DIR;
    }
    std::string kind = dType == DT_LNK ? "Alias" : isDir ? "Folder" : NodeMetadata::extKind(name);
    return DirNode::make(name, std::move(path), isDir, size, date, std::move(kind));
}

/// Fills `parent.children` from the folder at `path`, `remaining` levels deep.
void readChildren(DirNode& parent, const std::string& path, int remaining, ReadContext& context)
{
    DIR* dir = sysCalls().opendir(path.c_str());
    if (dir == nullptr)
        return;
    const int fd = ::dirfd(dir);
    struct stat self {};
    const bool haveSelf = ::fstat(fd, &self) == 0;
    if (haveSelf)
        context.ancestors.push_back({self.st_dev, self.st_ino});

    // Every entry's status is read while the folder is open (relative to it, which spares
    // the kernel a walk down the whole path); deeper folders are read after it is closed,
    // so a deep read holds one open folder at a time.
    struct Pending {
        std::size_t index;
        FolderId id;
    };
    std::vector<DirNodePtr> children;
    std::vector<Pending> deeper;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (name[0] == '.' && !context.showHidden)
            continue;
        std::uint8_t type = entry->d_type;
        struct stat st {};
        const bool haveStatus = sysCalls().fstatat(fd, name, &st, 0) == 0;
        if (type == DT_UNKNOWN) {
            // Some file systems leave the type out of their entries; ask for it.
            struct stat own {};
            if (::fstatat(fd, name, &own, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISLNK(own.st_mode) ? DT_LNK : S_ISDIR(own.st_mode) ? DT_DIR : DT_REG;
        }
        DirNodePtr child = nodeFromStatus(name, childPath(path, name), type, haveStatus ? &st : nullptr);
        if (child->isDir && remaining >= 2)
            deeper.push_back({children.size(), {st.st_dev, st.st_ino}});
        else
            child->childrenLoaded = !child->isDir;
        children.push_back(std::move(child));
    }
    ::closedir(dir);

    for (const Pending& pending : deeper) {
        DirNode& child = *children[pending.index];
        const bool loops = std::find(context.ancestors.begin(), context.ancestors.end(), pending.id) !=
                           context.ancestors.end();
        if (!loops)
            readChildren(child, child.path, remaining - 1, context);
        child.childrenLoaded = true;
    }
    if (haveSelf)
        context.ancestors.pop_back();

    parent.children = sortNodes(children, parent.path == "/");
    parent.childrenLoaded = true;
}

} // namespace

namespace Scanner {

DirNodePtr scan(const std::string& path, int depth)
{
    std::string name = pathLastComponent(path);
    if (name.empty())
        name = path;
    DirNodePtr node = DirNode::make(std::move(name), path, true, 0);
    if (depth >= 1) {
        ReadContext context{Settings::current()->showHidden, {}};
        readChildren(*node, path, depth, context);
    }
    return node;
}

DirNodePtr makeNode(const std::string& name, const std::string& path, std::uint8_t dType, int dirFd)
{
    struct stat st {};
    const bool ok = dirFd >= 0 ? sysCalls().fstatat(dirFd, name.c_str(), &st, 0) == 0
                               : sysCalls().stat(path.c_str(), &st) == 0;
    return nodeFromStatus(name, path, dType, ok ? &st : nullptr);
}

} // namespace Scanner

namespace NodeMetadata {

std::string extKind(const std::string& name)
{
    const std::string ext = pathExtension(name);
    if (ext.empty())
        return "Document";
    return textUpper(ext) + " file";
}

} // namespace NodeMetadata

std::vector<DirNodePtr> sortNodes(const std::vector<DirNodePtr>& nodes, bool atComputerRoot)
{
    std::vector<DirNodePtr> sorted = nodes;
    if (sorted.size() < 2)
        return sorted;
    if (atComputerRoot) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const DirNodePtr& a, const DirNodePtr& b) { return a->size > b->size; });
        return sorted;
    }
    const auto settings = Settings::current();
    const bool foldersFirst = settings->foldersFirst;
    const bool ascending = settings->ascending;
    enum class Key { Name, Date, Size, Kind };
    const Key key = settings->sortBy == "date"   ? Key::Date
                    : settings->sortBy == "size" ? Key::Size
                    : settings->sortBy == "kind" ? Key::Kind
                                                 : Key::Name;

    // Collation keys are built once per node; comparing them is plain byte order.
    const std::size_t n = sorted.size();
    std::vector<std::string> nameKeys(n);
    std::vector<std::string> kindKeys(key == Key::Kind ? n : 0);
    for (std::size_t i = 0; i < n; ++i) {
        nameKeys[i] = textStandardSortKey(sorted[i]->name);
        if (key == Key::Kind)
            kindKeys[i] = textStandardSortKey(sorted[i]->kind);
    }
    auto keyCompare = [&](std::size_t a, std::size_t b) -> int {
        switch (key) {
        case Key::Date: {
            const std::int64_t da = sorted[a]->dateModified.value_or(INT64_MIN);
            const std::int64_t db = sorted[b]->dateModified.value_or(INT64_MIN);
            return (da > db) - (da < db);
        }
        case Key::Size:
            return (sorted[a]->size > sorted[b]->size) - (sorted[a]->size < sorted[b]->size);
        case Key::Kind:
            return kindKeys[a].compare(kindKeys[b]);
        case Key::Name:
            break;
        }
        return nameKeys[a].compare(nameKeys[b]);
    };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (foldersFirst && sorted[a]->isDir != sorted[b]->isDir)
            return sorted[a]->isDir;
        const int c = keyCompare(a, b);
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        return nameKeys[a] < nameKeys[b];
    });
    std::vector<DirNodePtr> out;
    out.reserve(n);
    for (const std::size_t i : order)
        out.push_back(std::move(sorted[i]));
    return out;
}

namespace Filter {

void walk(const DirNodePtr& node, const std::string& query, std::vector<DirNodePtr>& results)
{
    if (!node)
        return;
    if (!query.empty() && textLower(node->name).find(query) != std::string::npos)
        results.push_back(node);
    for (const DirNodePtr& child : node->children)
        walk(child, query, results);
}

} // namespace Filter
