#pragma once

#include <string>

/// The user's Downloads folder as the desktop names it (the XDG user folder DOWNLOAD,
/// $HOME/Downloads when none is configured). The folder need not exist.
std::string userDownloadsFolder();
