#pragma once

#include "tolvane/platform/file-io.h"

#include <optional>
#include <string>
#include <vector>

/// One favorites section of pinned.toml.
struct PinnedSec {
    std::string title;              ///< the section's name; may be empty in a hand-edited file
    std::vector<std::string> paths; ///< the favorite folders in display order, as written ("~/…")
    std::optional<double> color;    ///< the section's hue 0 to 1; absent means chosen automatically

    bool operator==(const PinnedSec&) const = default;
};

/// The content of pinned.toml: the text before the first section and the sections.
struct PinnedFile {
    std::string header; ///< ends with one line feed
    std::vector<PinnedSec> secs;
};

/// The favorites file: $TOLVANE_PINNED when set, used unchanged, else ~/.tolvane/pinned.toml.
std::string pinnedFilePath();

/// The favorites file as it stands now. A missing or unreadable file gives the default
/// header and no sections. Lines inside sections that are neither title, colour, comment
/// nor quoted paths are dropped.
PinnedFile pinnedRead();

/// Writes the whole file atomically under its lock, creating its folder; the answer says
/// why it failed. Edits that read the file first use the operations below, which hold
/// the lock from their read to their write.
///
/// The file format has no escapes, so a title is written through `configQuotable` (a
/// double quote becomes an apostrophe, a line break a blank) and a path that cannot
/// stand between double quotes (it holds a double quote or a line feed) is left out,
/// never written in a changed form that could name another folder.
FileResult pinnedWrite(const std::string& header, const std::vector<PinnedSec>& secs);

/// The edit operations below read the file afresh, change the sections and write the
/// whole file back; nothing is kept between calls. Titles identify sections (the first
/// one of a title when several share it); paths are compared after tilde expansion of
/// both sides, by exact text. Titles given to them are taken in the form the file can
/// store (`configQuotable`). Each holds the file's lock from its read to its write, so
/// edits by other processes at the same time are kept. When the file exists but cannot
/// be read, nothing is changed, so an edit never replaces favorites it could not see; an
/// answer of true means the change was saved. All run on the main thread.

/// Adds `path` to the section titled `section` (made at the end when missing), stored
/// with "~/" when it lies below the home folder. False, changing nothing, when it is a
/// favorite already or cannot be stored (a double quote or a line feed in it).
bool pinnedAdd(const std::string& path, const std::string& section);

/// Removes `path` from every section; sections that become empty stay. True when
/// something was removed.
bool pinnedRemove(const std::string& path);

/// Swaps the first occurrence of `path` with its neighbour `delta` places away inside its
/// section, when that place exists.
void pinnedShift(const std::string& path, int delta);

/// The title of the first section that holds `path`.
std::optional<std::string> pinnedSectionOf(const std::string& path);

/// The section titles in file order, empty titles left out, duplicates kept, and
/// "Favorites" at the end when no section has that title.
std::vector<std::string> pinnedSectionTitles();

/// Sets the colour of the section titled `title` (absent: automatic).
void pinnedSetColor(const std::string& title, std::optional<double> hue);

/// Appends an empty section. False when `title` is empty or taken.
bool pinnedAddSection(const std::string& title);

/// Retitles the section `oldTitle`; when another section already has `newTitle`, the
/// paths of `oldTitle` join the end of that one and `oldTitle` goes away. Nothing happens
/// when `oldTitle` is missing or `newTitle` empty.
void pinnedRenameSection(const std::string& oldTitle, const std::string& newTitle);

/// Removes every section titled `title`. The file is written back also when none has
/// that title.
void pinnedRemoveSection(const std::string& title);

/// Swaps the section `title` with its neighbour `delta` places away, when that place exists.
void pinnedShiftSection(const std::string& title, int delta);
