#pragma once

#include "tolvane/platform/file-io.h"
#include "tolvane/platform/file-lock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Pieces shared by the readers and writers of the small line-based configuration files
/// (`key = value` lines, "#" comments, double-quoted texts without escapes).

/// The lines of `text`, split at each line feed; a carriage return stays in its line.
std::vector<std::string_view> configLines(std::string_view text);

/// One `key = value` line.
struct ConfigPair {
    std::string_view key;
    std::string value;
    bool quoted = false; ///< the value stood between two double quotes
};

/// The key and value of a line: blanks trimmed; comment lines and lines without "="
/// give nothing. A value that opens with a double quote and has a second one after it
/// is the text between them (what follows is ignored); any other value is cut before its
/// first "#" and trimmed.
std::optional<ConfigPair> configKeyValue(std::string_view line);

/// A decimal integer: an optional "+" or "-" and digits only, within 64 bits.
std::optional<std::int64_t> configParseInteger(std::string_view text);

/// A number as the C library's `strtod` reads it in the C locale, when it takes up the
/// whole text. Empty text and text that begins with a blank or a control character give
/// nothing.
std::optional<double> configParseDouble(std::string_view text);

/// The shortest decimal text that reads back as `value`; a whole number keeps one
/// decimal ("0.58", "1.0", "0.0").
std::string configDoubleText(double value);

/// `text` made safe to stand between double quotes in a file without escapes: each
/// double quote becomes an apostrophe and each line break or other control character a
/// blank, so the value can neither end early nor spill into the next line.
std::string configQuotable(std::string_view text);

/// The configuration file named by the environment variable `envName` when it is set
/// (used unchanged, even when empty), else the home folder's ".tolvane/" and `fileName`.
/// A null `envName` means the file has no variable of its own.
std::string configFilePath(const char* envName, std::string_view fileName);

/// Writes `text` whole to `path` atomically under the file's lock (`FileLock`),
/// creating its folder first. On failure the old file is left as it was and the answer
/// says why.
FileResult configWriteFile(const std::string& path, std::string_view text);

/// What an edit of a configuration file receives: the file's text, or nothing when no
/// file exists yet. It answers the new text, or nothing to leave the file as it is.
using ConfigEdit = std::function<std::optional<std::string>(const std::optional<std::string>& text)>;

/// Changes the configuration file at `path` holding its lock (`FileLock`) from the read to
/// the rename, so that changes made at the same time by other processes all land. A file
/// that exists but cannot be read (no permission, not a regular file, too large, or not
/// UTF-8 when `utf8` is set) is never handed to `edit` and never overwritten: the answer
/// says why. A new text that is not UTF-8 is refused likewise when `utf8` is set. `lock`
/// is the form of the lock, the one every other writer of the file takes.
/// Must not be nested for the same file. Any thread.
FileResult configEditFile(const std::string& path, const ConfigEdit& edit, bool utf8 = true,
                          FileLock::Kind lock = FileLock::Kind::Flock);

/// Receives the outcome of every change made through `configWriteFile` and
/// `configEditFile`, on the thread that made it, with the path written. The window
/// installs one to tell the user about a change that could not be saved; commands
/// report the answers themselves. An empty function removes it.
using ConfigSaveObserver = std::function<void(const std::string& path, const FileResult& result)>;
void configSetSaveObserver(ConfigSaveObserver observer);
