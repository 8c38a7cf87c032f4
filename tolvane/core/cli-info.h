#pragma once

#include "tolvane/platform/date-format.h"

#include <string>
#include <vector>

/// The `info` command: one item's metadata.
namespace CLIInfo {

/// Prints the name, path, kind, size and permissions of the first argument, then its
/// creation and modification dates where known; the usage line without arguments. An
/// item whose status cannot be read prints "Error: " and the reason, and the command
/// exits with status 1.
void run(const std::vector<std::string>& args);

/// The command's date formatter: a medium date and a short time, made once.
const DateFormatter& dateFmt();

} // namespace CLIInfo
