#pragma once

#include <string>
#include <string_view>

/// Standard output of the command-line commands.

/// Writes `text` to standard output as it is (buffered; flushed at exit).
void cliWrite(std::string_view text);

/// Writes `text` and a line feed.
void cliLine(std::string_view text);

/// A file name or path as the commands print it. On a terminal, control characters
/// become "?" (a crafted name cannot drive the terminal) and ill-formed UTF-8 shows as
/// U+FFFD; into a pipe or a file the bytes go out unchanged.
std::string cliShow(std::string_view nameOrPath);

/// Writes "tolvane: ", `text` and a line feed to standard error, after what standard
/// output holds so far. `text` is shown as `cliShow` shows it (on a terminal of its own).
void cliError(std::string_view text);

/// Flushes standard output.
void cliFlush();
