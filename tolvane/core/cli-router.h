#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The command words of the executable.
namespace CLIRouter {

/// A command's handler; it receives the arguments after the command word.
using Handler = std::function<void(const std::vector<std::string>&)>;

/// Supplies the handler of a command word whose command lives in a library above this one
/// (the card and Peek style commands). The executable installs them before `run`; a word
/// without its handler prints that the command is not available.
void install(std::string_view word, Handler handler);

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
