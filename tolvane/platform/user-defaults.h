#pragma once

#include <optional>
#include <string>

/// The application's user defaults: a few named values kept for the user between runs
/// (QSettings in its native format, organisation and application "tolvane", so the file
/// is $XDG_CONFIG_HOME/tolvane/tolvane.conf). Main thread, or a command before any window.

/// The text stored under `key`, or nothing when the key is absent.
std::optional<std::string> userDefaultsString(const std::string& key);

/// Stores `value` under `key` and writes it through to the file at once.
void userDefaultsSetString(const std::string& key, const std::string& value);

/// Removes `key` and writes the change through to the file at once.
void userDefaultsRemove(const std::string& key);
