#pragma once

#include <optional>
#include <string>

/// Moving items to the freedesktop Trash: the home trash ($XDG_DATA_HOME/Trash) for items
/// on its volume, else the volume's own trash ($topdir/.Trash/$uid when the administrator
/// provides a sticky .Trash, else $topdir/.Trash-$uid). Items are only ever renamed into
/// the Trash, never copied and never deleted. Paths are byte strings; names that are not
/// valid UTF-8 trash like any other.
namespace TrashOp {

/// Where an item went.
struct Result {
    std::string path;      ///< the path as asked
    std::string trashPath; ///< the item's path inside the Trash's "files" folder
};

/// The result, or the description of the failure (the item then stays where it was).
struct Outcome {
    std::optional<Result> result;
    std::string error;
};

/// Moves the item at `path` (a symbolic link itself, not its target) to the Trash and
/// records its old place and the time in a .trashinfo file. Runs on the caller's thread.
Outcome trash(const std::string& path);

} // namespace TrashOp
