#pragma once

#include <string>
#include <string_view>

/// The computer's name as people read it: PRETTY_HOSTNAME of /etc/machine-info, else the
/// host name of the kernel; empty when neither is set. Any thread.
std::string hostPrettyName();

/// The PRETTY_HOSTNAME value of a machine-info text (shell-style assignments, values in
/// double or single quotes or bare with backslash escapes); empty when it has none.
std::string hostPrettyNameParse(std::string_view machineInfo);
