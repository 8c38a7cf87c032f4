#pragma once

#include "tolvane/peek/styles/lab-variant.h"
#include "tolvane/platform/file-io.h"

#include <optional>
#include <string>
#include <vector>

/// The user's order of the Peek styles, kept in ~/.tolvane/peek-order.toml (always under
/// the home folder, whatever TOLVANE_SETTINGS names), and the chosen style. The file is
/// read again on every use. Main thread, or a command before any window.

/// The order file's path: the home folder and "/.tolvane/peek-order.toml".
std::string peekOrderPath();

/// The titles of the order file: after the first "names" anywhere in the text (comments
/// too), every text between a pair of double quotes, unchanged. A missing, unreadable or
/// non-UTF-8 file, or one without "names", gives none.
std::vector<std::string> peekOrderLoad();

/// The file's whole text for `names`: a three-line header, one `  "title",` line per
/// title, then "]". Titles are written as they are.
std::string peekOrderText(const std::vector<std::string>& names);

/// Writes the order file for `names` whole, atomically under its lock, creating its
/// folder. A file that exists but cannot be read is left as it is; the answer says why
/// it was not written.
FileResult peekOrderSave(const std::vector<std::string>& names);

/// The styles in the user's order: each title of the file that names a style (exactly),
/// duplicates included, then every other style in registry order. Holds every style.
std::vector<const LabVariant*> peekOrderedTypes();

/// The user-defaults key that holds the title of the chosen style.
inline constexpr const char* kPeekStyleKey = "tolvane.peekStyle";

/// The title stored as the chosen style in the user defaults, or nothing before the user
/// picks one or when their file cannot be read. Never blocks, never writes.
std::optional<std::string> peekStyleChosen();

/// Stores `title` as the chosen style; the answer says why it could not be saved (a
/// user-defaults file that cannot be read is left as it is).
FileResult peekStyleChoose(const std::string& title);

/// Forgets the chosen style, with the same answer.
FileResult peekStyleForget();
