#pragma once

#include "tolvane/platform/file-io.h"

#include <string>
#include <vector>

/// The sidebar's own section, kept in sidebar.toml: a title and a list of folders.
/// Paths under the home folder are stored with a leading "~". The file is read again
/// for every use and written whole; every edit holds the file's lock from its read to
/// its write, and an existing file that cannot be read is never replaced. Main thread.

/// What the sidebar file holds.
struct SidebarFile {
    std::string title = "Favorites";
    std::vector<std::string> paths; ///< as stored: "~/…" or absolute
};

/// The file's path: $TOLVANE_SIDEBAR when set (as it is), else ~/.tolvane/sidebar.toml.
std::string sidebarFilePath();

/// The file's title and stored paths. A missing file is first written with the
/// defaults ("Favorites": ~, ~/Desktop, ~/Documents, ~/Downloads); an unreadable one
/// reads as "Favorites" without paths (and is not replaced). The title is the first quoted text of a line
/// that begins with "title"; every quoted text of any other line that is no "#" comment is a path.
SidebarFile sidebarRead();

/// Writes the whole file: a comment line, the title, then the paths one per line. A
/// double quote or a line break inside a title or path is written as an apostrophe or a
/// blank, so it cannot end the quoted text or add lines. The answer says why it failed.
FileResult sidebarWrite(const std::string& title, const std::vector<std::string>& paths);

/// Retitles the section, keeping the paths the file holds when it is written. True when
/// saved.
bool sidebarSetTitle(const std::string& title);

/// True when a stored path of `file`, tilde expanded, equals the absolute `path`.
bool sidebarHolds(const SidebarFile& file, const std::string& path);

/// Appends the absolute `path` (stored as "~/…" below the home folder) unless a stored
/// path, tilde expanded, equals it, or the path holds a double quote or a line feed,
/// which the file cannot keep. True when it was appended and saved.
bool sidebarAdd(const std::string& path);

/// Removes every stored path whose tilde expansion equals `path`. True when one went.
bool sidebarRemove(const std::string& path);

/// Moves the first stored path whose tilde expansion equals `path` by `delta` places
/// (swapping it with the entry there); nothing when that lies outside the list.
void sidebarShift(const std::string& path, int delta);
