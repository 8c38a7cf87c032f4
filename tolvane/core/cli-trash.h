#pragma once

#include <string>
#include <vector>

/// The `trash` command: moves one item to the Trash.
namespace CLITrash {

/// Trashes the first argument as typed and prints where it went, or "Error: " and the
/// reason (the command then exits with status 1); the usage line without arguments.
void run(const std::vector<std::string>& args);

} // namespace CLITrash
