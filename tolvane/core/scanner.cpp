/*
 * Reads folders into node trees, sorts siblings for display and searches loaded trees by name. A
 * scan calls readFolder for each folder, which lists the entries, reads their statuses and puts
 * them in display order; readChildren repeats this down to the wanted depth. Each list is stamped
 * with a code of the sort settings it was ordered by, and sortedChildren compares that stamp with
 * the current settings to avoid sorting again. Sorting yields a permutation of indexes, so that
 * lists running in parallel, such as nodes and their folder identities, can be rearranged alike.
 */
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

using Scanner::FolderId;

namespace {

std::string childPath(const std::string& path, const std::string& name)
{
    // The root already ends in a slash: "usr" in "/" becomes "/usr", where the general way below
    // would give "//usr".
    if (path == "/")
        return "/" + name;
    std::string out;
    out.reserve(path.size() + 1 + name.size());
    out.append(path).push_back('/');
    out.append(name);
    return out;
}

DirNodePtr nodeFromStatus(const std::string& name, std::string path, std::uint8_t dType,
                          const struct stat* st)
{
    bool isDir = false;
    std::int64_t size = 0;
    std::optional<std::int64_t> date;
    if (st != nullptr) {
        // The status is that of a link's target, so a link to a folder counts as a folder while
        // its kind still says "Link". A link whose target is gone has no status and becomes an
        // entry of size 0 without a date.
        isDir = S_ISDIR(st->st_mode);
        size = isDir ? 0 : static_cast<std::int64_t>(st->st_size);
        date = static_cast<std::int64_t>(st->st_mtim.tv_sec);
    } else {
        isDir = dType == DT_DIR;
    }
    std::string kind = dType == DT_LNK ? "Link" : isDir ? "Folder" : NodeMetadata::extKind(name);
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
    // With two levels left, the child folders are read with one level left, and their own child
    // folders stay unloaded.
    if (remaining >= 2) {
        // The folder itself goes on the list before its children are looked at, so a link to the
        // very folder it lies in is caught as well.
        ancestors.push_back(listing.self);
        for (std::size_t i = 0; i < listing.children.size(); ++i) {
            DirNode& child = *listing.children[i];
            if (!child.isDir)
                continue;
            if (std::find(ancestors.begin(), ancestors.end(), listing.ids[i]) == ancestors.end())
                readChildren(child, remaining - 1, showHidden, ancestors);
            // Set also for a child folder that was not descended into or could not be opened, so
            // after a deep read both stand as loaded and empty.
            child.childrenLoaded = true;
        }
        // Taken off again, because the list is the way down and not a record of all folders seen:
        // two sibling links to the same folder elsewhere are both read.
        ancestors.pop_back();
    }
    parent.children = std::move(listing.children);
    parent.childrenOrder = listing.order;
    parent.childrenLoaded = true;
}

} // namespace

namespace Scanner {

DirNodePtr scan(const std::string& path, int depth)
{
    // A path without a last component, such as "/", is shown under the path itself.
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
    // The descriptor belongs to `dir` and ends with closedir, so it must not be closed separately
    // or used after that.
    const int fd = ::dirfd(dir);
    struct stat self {};
    if (::fstat(fd, &self) == 0)
        listing.self = {static_cast<std::uint64_t>(self.st_dev), static_cast<std::uint64_t>(self.st_ino)};

    // Statuses are read relative to the open folder, which spares the kernel a walk down
    // the whole path for every entry.
    std::vector<DirNodePtr> children;
    std::vector<FolderId> ids;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Leaves out exactly "." and "..", even when hidden names are shown; a name such as "..a"
        // goes on to the hidden-name test.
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
        // Flag 0 follows links, unlike the lookup above. Both are needed: this one describes the
        // target, while `type` remembers that the entry is a link.
        const bool haveStatus = sysCalls().fstatat(fd, name, &st, 0) == 0;
        DirNodePtr child = nodeFromStatus(name, childPath(path, name), type, haveStatus ? &st : nullptr);
        child->childrenLoaded = !child->isDir;
        // Pushed for every child, with zeros when the status failed, so that ids[i] and
        // children[i] stay a pair.
        ids.push_back(haveStatus ? FolderId{static_cast<std::uint64_t>(st.st_dev),
                                            static_cast<std::uint64_t>(st.st_ino)}
                                 : FolderId{});
        children.push_back(std::move(child));
    }
    ::closedir(dir);

    // One settings record decides the order and its stamp.
    const auto settings = Settings::current();
    // The order is computed while `children` is still whole. Being a permutation, it names each
    // index once, so the loop below moves no node twice.
    const std::vector<std::size_t> order = sortOrder(children, path == "/", *settings);
    listing.order = sortOrderCode(*settings);
    listing.children.reserve(order.size());
    listing.ids.reserve(order.size());
    for (const std::size_t i : order) {
        listing.children.push_back(std::move(children[i]));
        listing.ids.push_back(ids[i]);
    }
    return listing;
}

DirNodePtr makeNode(const std::string& name, const std::string& path, std::uint8_t dType, int dirFd)
{
    struct stat st {};
    // With a folder descriptor, `name` is looked up inside that folder and `path` is merely stored
    // in the node; otherwise `path` itself is asked.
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

namespace {

enum class SortKey { Name, Date, Size, Kind };

SortKey sortKeyOf(const TolvaneSettings& settings)
{
    // Any other text sorts by name.
    return settings.sortBy == "date"   ? SortKey::Date
           : settings.sortBy == "size" ? SortKey::Size
           : settings.sortBy == "kind" ? SortKey::Kind
                                       : SortKey::Name;
}

std::vector<DirNodePtr> permuted(const std::vector<DirNodePtr>& nodes, const std::vector<std::size_t>& order)
{
    std::vector<DirNodePtr> sorted;
    sorted.reserve(nodes.size());
    // Copies the pointers, so both lists refer to the same nodes.
    for (const std::size_t i : order)
        sorted.push_back(nodes[i]);
    return sorted;
}

} // namespace

std::uint8_t sortOrderCode(const TolvaneSettings& settings)
{
    // The key sits above two flag bits, and the added 1 keeps the code from being 0, the value an
    // unreadable listing carries. Sorting by date (1), ascending, folders first gives 1 + 4 + 2 +
    // 1 = 8; the codes run from 1 to 16. A setting that comes to influence the order must enter
    // this code too, or sortedChildren would return lists in a stale order.
    return static_cast<std::uint8_t>(1 + (static_cast<int>(sortKeyOf(settings)) << 2) +
                                     (settings.ascending << 1) + settings.foldersFirst);
}

std::vector<std::size_t> sortOrder(const std::vector<DirNodePtr>& nodes, bool atComputerRoot)
{
    return sortOrder(nodes, atComputerRoot, *Settings::current());
}

std::vector<std::size_t> sortOrder(const std::vector<DirNodePtr>& nodes, bool atComputerRoot,
                                   const TolvaneSettings& settings)
{
    const std::size_t n = nodes.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (n < 2)
        return order;
    if (atComputerRoot) {
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return nodes[a]->size > nodes[b]->size; });
        return order;
    }
    const bool foldersFirst = settings.foldersFirst;
    const bool ascending = settings.ascending;
    using Key = SortKey;
    const Key key = sortKeyOf(settings);

    // Everything a comparison needs sits in one compact record per node, and the
    // collation keys of all names (and kinds) in one buffer: a sort of 100,000 names then
    // compares bytes in memory it reads in order, instead of chasing node pointers.
    struct Item {
        std::int64_t number; // date or size
        // Offsets into `keys` and not pointers, since the buffer may move while it grows. They are
        // 32 bits wide, which holds while all keys together stay below 4 GiB.
        std::uint32_t nameAt, nameLength;
        std::uint32_t kindAt, kindLength;
        std::uint32_t index;
        bool isDir;
    };
    std::string keys;
    keys.reserve(n * 64);
    std::vector<Item> items(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DirNode& node = *nodes[i];
        Item& item = items[i];
        item.index = static_cast<std::uint32_t>(i);
        item.isDir = node.isDir;
        // A node without a date counts as older than any other: first when ascending, last when
        // descending.
        item.number = key == Key::Date ? node.dateModified.value_or(INT64_MIN) : node.size;
        item.nameAt = static_cast<std::uint32_t>(keys.size());
        textAppendStandardSortKey(keys, node.name);
        item.nameLength = static_cast<std::uint32_t>(keys.size() - item.nameAt);
        item.kindAt = static_cast<std::uint32_t>(keys.size());
        if (key == Key::Kind)
            textAppendStandardSortKey(keys, node.kind);
        item.kindLength = static_cast<std::uint32_t>(keys.size() - item.kindAt);
    }
    // Taken only now that the last key has been appended; an append can reallocate the buffer and
    // leave an earlier view dangling.
    const std::string_view all = keys;
    auto nameKey = [&](const Item& i) { return all.substr(i.nameAt, i.nameLength); };
    auto keyCompare = [&](const Item& a, const Item& b) -> int {
        switch (key) {
        case Key::Date:
        case Key::Size:
            // Gives -1, 0 or 1 without subtracting the numbers, which could overflow with
            // INT64_MIN standing for a missing date. For 5 and 9 it is 0 - 1 = -1.
            return (a.number > b.number) - (a.number < b.number);
        case Key::Kind:
            return all.substr(a.kindAt, a.kindLength).compare(all.substr(b.kindAt, b.kindLength));
        case Key::Name:
            break;
        }
        return nameKey(a).compare(nameKey(b));
    };
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        // Tested before the direction is applied, so folders stay on top in a descending sort as
        // well.
        if (foldersFirst && a.isDir != b.isDir)
            return a.isDir;
        const int c = keyCompare(a, b);
        // Equal keys must not reach the direction test. Both branches are strict comparisons, as
        // std::stable_sort requires: an item never comes before its equal.
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        // Ties go by ascending name whatever the direction: two files of one size read a, b in a
        // descending size sort too.
        return nameKey(a) < nameKey(b);
    });
    // The records have moved, but each still carries the position its node has in `nodes`.
    for (std::size_t i = 0; i < n; ++i)
        order[i] = items[i].index;
    return order;
}

std::vector<DirNodePtr> sortNodes(const std::vector<DirNodePtr>& nodes, bool atComputerRoot)
{
    return permuted(nodes, sortOrder(nodes, atComputerRoot));
}

std::vector<DirNodePtr> sortedChildren(const DirNode& node)
{
    // One snapshot serves both the stamp test and the sort, so a settings change in between cannot
    // mix two orders.
    const auto settings = Settings::current();
    if (node.childrenOrder == sortOrderCode(*settings))
        return node.children;
    return permuted(node.children, sortOrder(node.children, node.path == "/", *settings));
}

namespace Filter {

bool nameMatches(const std::string& name, const std::string& query)
{
    // The emptiness test is needed because find reports an empty query at position 0 of every
    // name.
    return !query.empty() && textLower(name).find(query) != std::string::npos;
}

void walk(const DirNodePtr& node, const std::string& query, std::vector<DirNodePtr>& results)
{
    if (!node)
        return;
    // A match does not end the descent: matching nodes below a matching folder are added too,
    // after it. `results` is not cleared first.
    if (nameMatches(node->name, query))
        results.push_back(node);
    for (const DirNodePtr& child : node->children)
        walk(child, query, results);
}

} // namespace Filter
