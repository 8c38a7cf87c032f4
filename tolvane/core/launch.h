#pragma once

#include <string>
#include <vector>

/// Start-up of the one executable: which arguments are commands and which are folders.

/// The process arguments (without the program's path) with every "-psn_…" argument dropped.
std::vector<std::string> launchDropProcessSerial(const std::vector<std::string>& arguments);

/// `args` without launch flags: "--view" and the argument after it, "--slow", "--no-anim".
std::vector<std::string> launchStripFlags(const std::vector<std::string>& args);

/// The folders to open for the arguments of application mode, in order, duplicates kept:
/// tilde expanded, absolute and standardized; an existing item that is not a folder
/// gives its parent folder; a missing path stays as it is.
std::vector<std::string> launchFolderPaths(const std::vector<std::string>& args);

/// Application mode: loads the window code (`appModuleName`, beside the executable) and
/// runs it with the process arguments and `folders` (none: the computer root). Returns the
/// exit status; when the module cannot be loaded, says so on standard error and returns 1.
int launchApplication(int argc, char** argv, const std::vector<std::string>& folders);
