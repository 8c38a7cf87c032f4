#pragma once

#include <string>
#include <vector>

/// The sidebar's own section, kept in sidebar.toml: a title and a list of folders.
/// Paths under the home folder are stored with a leading "~". The file is read again
/// for every use and written whole; write failures are ignored. Main thread.

/// What the sidebar file holds.
struct SidebarFile {
    std::string title = "Favorites";
    std::vector<std::string> paths; ///< as stored: "~/…" or absolute
};

/// The file's path: $TOLVANE_SIDEBAR when set (as it is), else ~/.tolvane/sidebar.toml.
std::string sidebarFilePath();

/// The file's title and stored paths. A missing file is first written with the
/// defaults ("Favorites": ~, ~/Desktop, ~/Documents, ~/Downloads); an unreadable one
/// reads as "Favorites" without paths. The title is the first quoted text of a line that
/// begins with "title"; every quoted text of any other line that is no "#" comment is a
/// path.
SidebarFile sidebarRead();

/// Writes the whole file: a comment line, the title, then the paths one per line. A
/// double quote or a line break inside a title or path is written as an apostrophe or a
/// blank, so it cannot end the quoted text or add lines.
void sidebarWrite(const std::string& title, const std::vector<std::string>& paths);

/// True when a stored path of `file`, tilde expanded, equals the absolute `path`.
bool sidebarHolds(const SidebarFile& file, const std::string& path);

/// Appends the absolute `path` (stored as "~/…" below the home folder) unless a stored
/// path, tilde expanded, equals it, or the path holds a double quote or a line feed,
/// which the file cannot keep. True when it was appended.
bool sidebarAdd(const std::string& path);

/// Removes every stored path whose tilde expansion equals `path`. True when one went.
bool sidebarRemove(const std::string& path);

/// Moves the first stored path whose tilde expansion equals `path` by `delta` places
/// (swapping it with the entry there); nothing when that lies outside the list.
void sidebarShift(const std::string& path, int delta);
