#pragma once

#include <string>
#include <vector>

/// The `infos` command: the info modules with their on/off state, or switching one.
namespace CLIInfos {

/// No arguments: one line per module ("on " or "off", the key in 14 columns, the title).
/// "on <key>" or "off <key>": switches the module in the settings file, then the list.
/// Any other request prints its usage or unknown-module line and sets the exit status 1;
/// nothing is written then.
void run(const std::vector<std::string>& args);

} // namespace CLIInfos
