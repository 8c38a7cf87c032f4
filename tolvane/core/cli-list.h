#pragma once

#include <string>
#include <vector>

/// The `list` command: a folder's items with their info texts.
namespace CLIList {

/// Lists the folder named by the first argument as typed ("." without one): one line per
/// child, "dir " or "file", its info text (or "--") and its name, in columns of
/// user-perceived characters that are never cut. Folder sizes are computed at once, so
/// nothing is printed before every child's text is known. A path that cannot be opened as
/// a folder prints the same line as an empty folder but exits with status 1.
void run(const std::vector<std::string>& args);

} // namespace CLIList
