#pragma once

#include <string>
#include <vector>

/// The command words of the executable.
namespace CLIRouter {

/// Runs the command named by the first argument with the arguments after it and returns
/// true once its output is complete; returns false (nothing printed) when the first
/// argument is no command word and the arguments are folders to open. Case matters.
bool run(const std::vector<std::string>& args);

/// The usage text, thirteen lines joined by line feeds (without a final one).
std::string usageText();

/// The exit status for the command that ran: 0, or 1 when it reported a bad request.
int exitStatus();

/// Sets the exit status of the running command.
void setExitStatus(int status);

} // namespace CLIRouter
