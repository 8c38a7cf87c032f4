#include "tolvane/core/scanner.h"

#include "tolvane/core/settings.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <numeric>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

using Scanner::FolderId;

namespace {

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

/// Fills `parent.children` from the folder at `path`, `remaining` levels deep. A folder
/// that is already on the way down from the root (a link back to an ancestor) is listed
/// but not read again, so links cannot make the read loop.
void readChildren(DirNode& parent, int remaining, bool showHidden, std::vector<FolderId>& ancestors)
{
    Scanner::FolderListing listing = Scanner::readFolder(parent.path, showHidden);
    if (!listing.readable)
        return;
    if (remaining >= 2) {
        ancestors.push_back(listing.self);
        for (std::size_t i = 0; i < listing.children.size(); ++i) {
            DirNode& child = *listing.children[i];
            if (!child.isDir)
                continue;
            if (std::find(ancestors.begin(), ancestors.end(), listing.ids[i]) == ancestors.end())
                readChildren(child, remaining - 1, showHidden, ancestors);
            child.childrenLoaded = true;
        }
        ancestors.pop_back();
    }
    parent.children = std::move(listing.children);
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
        std::vector<FolderId> ancestors;
        readChildren(*node, depth, Settings::current()->showHidden, ancestors);
    }
    return node;
}

FolderListing readFolder(const std::string& path, bool showHidden)
{
    FolderListing listing;
    DIR* dir = sysCalls().opendir(path.c_str());
    if (dir == nullptr)
        return listing;
    listing.readable = true;
    const int fd = ::dirfd(dir);
    struct stat self {};
    if (::fstat(fd, &self) == 0)
        listing.self = {static_cast<std::uint64_t>(self.st_dev), static_cast<std::uint64_t>(self.st_ino)};

    // Statuses are read relative to the open folder, which spares the kernel a walk down
    // the whole path for every entry.
    std::vector<DirNodePtr> children;
    std::unordered_map<const DirNode*, FolderId> ids;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (name[0] == '.' && !showHidden)
            continue;
        std::uint8_t type = entry->d_type;
        if (type == DT_UNKNOWN) {
            // Some file systems leave the type out of their entries; ask for it.
            struct stat own {};
            if (::fstatat(fd, name, &own, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISLNK(own.st_mode) ? DT_LNK : S_ISDIR(own.st_mode) ? DT_DIR : DT_REG;
        }
        struct stat st {};
        const bool haveStatus = sysCalls().fstatat(fd, name, &st, 0) == 0;
        DirNodePtr child = nodeFromStatus(name, childPath(path, name), type, haveStatus ? &st : nullptr);
        child->childrenLoaded = !child->isDir;
        if (haveStatus)
            ids.emplace(child.get(),
                             FolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
        children.push_back(std::move(child));
    }
    ::closedir(dir);

    listing.children = sortNodes(children, path == "/");
    listing.ids.reserve(listing.children.size());
    for (const DirNodePtr& child : listing.children) {
        const auto it = ids.find(child.get());
        listing.ids.push_back(it == ids.end() ? FolderId{} : it->second);
    }
    return listing;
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

bool nameMatches(const std::string& name, const std::string& query)
{
    return !query.empty() && textLower(name).find(query) != std::string::npos;
}

void walk(const DirNodePtr& node, const std::string& query, std::vector<DirNodePtr>& results)
{
    if (!node)
        return;
    if (nameMatches(node->name, query))
        results.push_back(node);
    for (const DirNodePtr& child : node->children)
        walk(child, query, results);
}

} // namespace Filter
