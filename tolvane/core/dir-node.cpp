/*
 * Builds a node from the given values without touching the file system; its children start empty
 * and not loaded.
 */
#include "tolvane/core/dir-node.h"

DirNode::DirNode(std::string name_, std::string path_, bool isDir_, std::int64_t size_,
                 std::optional<std::int64_t> dateModified_, std::string kind_)
    : isDir(isDir_), name(std::move(name_)), path(std::move(path_)), size(size_), dateModified(dateModified_),
      kind(std::move(kind_))
{
}
