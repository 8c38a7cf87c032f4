#pragma once

#include "tolvane/core/dir-node.h"

/// The synthetic top of the browsing hierarchy.
namespace ComputerRoot {

/// A folder node with path "/" named after the computer ("Computer" when it has no name),
/// whose loaded children are "Home" (the home folder) and one folder per volume of
/// `VolumeList::mounted()`, in that order and unsorted, each with its used bytes as size
/// and its children not loaded yet. Blocks while the volume list waits for its probes
/// (at most about 3 seconds). Main thread.
DirNodePtr build();

} // namespace ComputerRoot
