#pragma once

#include "tolvane/platform/file-io.h"

#include <string>

/// Tells the user when a change of a configuration file (settings, favorites, sidebar,
/// cards, recent folders, Peek order, the chosen Peek style) could not be saved: one
/// alert with the reason, not one per attempt. Every save made through the configuration
/// functions reaches it once `install` has run, so window code needs nothing of its own;
/// code that saves a file in another way may pass its result to `report`.
namespace SaveAlert {

/// Routes the outcome of every configuration save of the process to `report`. Called
/// once when the application has started. Main thread.
void install();

/// Shows the error of a failed `result` for the file `path` in an alert, unless one for
/// that file has been shown since its last successful save; a success re-arms it. Returns
/// at once: the alert opens from the event loop, over the active window. Any thread.
void report(const std::string& path, const FileResult& result);

} // namespace SaveAlert
