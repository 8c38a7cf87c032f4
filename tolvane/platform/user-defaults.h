#pragma once

#include "tolvane/platform/file-lock.h"

#include <optional>
#include <string>
#include <string_view>

/// The application's user defaults: a few named text values kept for the user between
/// runs, in the INI file that QSettings keeps for organisation and application "tolvane"
/// in its native format ($XDG_CONFIG_HOME/tolvane/tolvane.conf), so a value stored by
/// QSettings is still read, and QSettings reads what is stored here. Keys are plain names
/// of the file's general section (letters, digits, "_", "-" and ".").
///
/// The file is read like every other configuration file: only a regular file of bounded
/// size in UTF-8, opened without ever blocking; anything else holds nothing. Changes go
/// through the locked edit of the configuration files, which never replaces a file that
/// cannot be read; `userDefaultsTextWith` gives the text such an edit writes.

/// The lock every change of the user-defaults file holds: the one QSettings takes, so
/// that neither waits for the other beyond its change.
inline constexpr FileLock::Kind kUserDefaultsLock = FileLock::Kind::LockFile;

/// The user-defaults file: the folder of the user's configuration files (XDG_CONFIG_HOME,
/// else ~/.config, as Qt finds it) and "tolvane/tolvane.conf".
std::string userDefaultsPath();

/// The text stored under `key` in the file, or nothing when the key is absent, holds no
/// text (a list or another kind of value), or the file is missing or cannot be read.
/// Any thread; never writes.
std::optional<std::string> userDefaultsString(const std::string& key);

/// The text stored under `key` in `text`, the contents of a user-defaults file: the last
/// line of the general section that names the key, its value unquoted and unescaped.
/// Lines are read as QSettings reads them: a byte-order mark at the start is skipped,
/// and a line carried over a line break (by a backslash or inside quotes) is one line.
std::optional<std::string> userDefaultsTextValue(std::string_view text, std::string_view key);

/// `text` with `key` set to `value` in the general section, or removed when `value` is
/// nothing; every other line stays as it is, and so does what QSettings reads in it. A
/// byte-order mark is dropped when the text changes, as QSettings drops it. An empty
/// `text` is a new file.
std::string userDefaultsTextWith(std::string_view text, std::string_view key,
                                 const std::optional<std::string>& value);
