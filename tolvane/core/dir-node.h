#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DirNode;
using DirNodePtr = std::shared_ptr<DirNode>;

/// One file, folder, volume or section header of the browsed tree. Shared by reference
/// and compared by identity. A parent owns its children; a node knows neither its parent
/// nor its owner. Names and paths hold the bytes the file system gave, which need not be
/// valid UTF-8.
///
/// A tree built on a background thread is handed to the main thread whole and is changed
/// afterwards only there.
class DirNode final {
public:
    DirNode(std::string name, std::string path, bool isDir, std::int64_t size,
            std::optional<std::int64_t> dateModified = std::nullopt, std::string kind = {});

    /// A new shared node; the arguments are those of the constructor.
    template <typename... Args> static DirNodePtr make(Args&&... args)
    {
        return std::make_shared<DirNode>(std::forward<Args>(args)...);
    }

    // The flags come first: views read them for every row of a large folder, and here they
    // share a cache line with the node's reference count.
    /// True for folders (also volumes) and for every node that the scanner makes for a path.
    const bool isDir;
    /// True when `children` is final for now; false while the folder has not been read.
    bool childrenLoaded = false;
    /// The node heads a section of a view and is no item of the file system.
    bool isSectionHeader = false;
    /// The node is a favorite folder inside a favorites section.
    bool isPinned = false;
    /// The `sortOrderCode` of the settings under which `children` were put in `sortNodes`
    /// order; 0 when their order is not known.
    std::uint8_t childrenOrder = 0;
    /// Display name: the file name, the computer's name, "Home", a volume name or a section title.
    const std::string name;
    /// Absolute path; "/" for the computer root; "pinned://" and a title for section headers.
    const std::string path;
    /// Bytes of a file; 0 for folders; used bytes for a volume under the computer root.
    std::int64_t size;
    /// Last modification in whole seconds since 1970, when known.
    std::optional<std::int64_t> dateModified;
    /// "Folder", "Link" (a symbolic link), "Document" or the upper-cased extension and " file".
    std::string kind;
    /// The loaded children in display order.
    std::vector<DirNodePtr> children;
    /// Colour hue 0 to 1 of a section header or of a favorite.
    std::optional<double> hue;
};
