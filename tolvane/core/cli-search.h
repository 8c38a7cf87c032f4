#pragma once

#include <string>
#include <vector>

/// The `search` command: matching names under a folder, 64 levels deep.
namespace CLISearch {

/// Prints one line per match ("dir " or "file", the size in a column of 10, the path),
/// then an empty line and the count; or the no-match line, or the usage line with fewer
/// than two arguments. When the searched folder itself cannot be opened (missing, a file,
/// no permission) the command exits with status 1 after the same lines; folders below it
/// that cannot be read are passed over.
void run(const std::vector<std::string>& args);

} // namespace CLISearch
