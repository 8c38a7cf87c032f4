#pragma once

#include "tolvane/core/dir-node.h"

#include <cstdint>
#include <string>
#include <vector>

/// Turns folders into `DirNode` trees with the POSIX directory calls and one status read
/// per entry. Runs on the calling thread; reads `Settings::current()` for hidden names and
/// the sibling order.
namespace Scanner {

/// The folder node for `path` with its children read `depth` levels deep. A path that
/// cannot be read (missing, a file, no permission) gives a node without children whose
/// `childrenLoaded` stays false. A deep read does not descend into a folder that is
/// already on its own path from `path` (a link back to an ancestor): that folder is
/// listed without children. Never fails.
DirNodePtr scan(const std::string& path, int depth);

/// The identity of a folder on its file system.
struct FolderId {
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    bool operator==(const FolderId&) const = default;
};

/// One folder read one level deep.
struct FolderListing {
    bool readable = false;            ///< false when the folder could not be opened
    std::uint8_t order = 0;           ///< the `sortOrderCode` of the children's order
    FolderId self;                    ///< the folder's own identity
    std::vector<DirNodePtr> children; ///< in display order, `childrenLoaded` as a one-level read leaves it
    std::vector<FolderId> ids;        ///< the identity of each child (zero when its status is unknown)
};

/// Reads the folder at `path` one level deep, with hidden names as `showHidden` says and
/// the children in `sortNodes` order. The building block of every scan.
FolderListing readFolder(const std::string& path, bool showHidden);

/// One child node for the entry `name` at `path`, `dType` being the directory entry's type.
/// With `dirFd` the entry's status is read relative to that open folder.
DirNodePtr makeNode(const std::string& name, const std::string& path, std::uint8_t dType, int dirFd = -1);

} // namespace Scanner

namespace NodeMetadata {

/// The kind text of a file name: the upper-cased extension and " file", else "Document".
std::string extKind(const std::string& name);

} // namespace NodeMetadata

struct TolvaneSettings;

/// The display order of `nodes` as a permutation: the i-th node shown is nodes[order[i]].
std::vector<std::size_t> sortOrder(const std::vector<DirNodePtr>& nodes, bool atComputerRoot);

/// `sortOrder` under the given settings record.
std::vector<std::size_t> sortOrder(const std::vector<DirNodePtr>& nodes, bool atComputerRoot,
                                   const TolvaneSettings& settings);

/// A nonzero code of what decides the `sortNodes` order in `settings` (key, direction,
/// folders first): records with one code order every list alike.
std::uint8_t sortOrderCode(const TolvaneSettings& settings);

/// A new list of `nodes` in display order: at the computer root by size, largest first;
/// elsewhere by the settings' folders-first, key and direction, ties by name. Stable.
std::vector<DirNodePtr> sortNodes(const std::vector<DirNodePtr>& nodes, bool atComputerRoot);

/// The children of `node` in `sortNodes` order for the current settings: as they stand
/// when they were put in that order already (as a scan does), else sorted now. Sorting a
/// large folder takes a while, so views that show a scanned folder ask for this.
std::vector<DirNodePtr> sortedChildren(const DirNode& node);

namespace Filter {

/// True when the lower-cased `name` contains `query` (already lower-cased and not empty).
bool nameMatches(const std::string& name, const std::string& query);

/// Appends, depth first and the node before its children, every node of the loaded tree
/// whose lower-cased name contains `query`. Loads nothing; an empty query matches nothing.
void walk(const DirNodePtr& node, const std::string& query, std::vector<DirNodePtr>& results);

} // namespace Filter
