#pragma once

#include <cstdint>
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

/// Writes `text` whole to `path` atomically, creating its folder first. False on failure;
/// the old file is then left as it was.
bool configWriteFile(const std::string& path, std::string_view text);
