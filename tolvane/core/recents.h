#pragma once

#include "tolvane/platform/file-io.h"

#include <string>
#include <vector>

/// The recent folders of ~/.tolvane/recents.txt, most recent first. Main thread.

/// The file: always the home folder's .tolvane/recents.txt.
std::string recentsPath();

/// The listed paths at which something exists, in order; empty lines left out.
std::vector<std::string> recentsLoad();

/// Puts `path` at the front (dropping its older entry) and keeps the settings'
/// recent count. A path with a line feed in it cannot be a line of the file and is not
/// noted. Holds the file's lock from its read to its write; an existing file that cannot
/// be read is left as it is. The answer says why nothing was saved.
FileResult recentsNote(const std::string& path);

/// Empties the list; the answer says why it could not.
FileResult recentsClear();
