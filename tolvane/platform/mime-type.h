#pragma once

#include <string>

/// The MIME type name of the item at `path` itself (a symbolic link is "inode/symlink"):
/// "inode/directory" and the other "inode/…" types for what is no regular file, else the
/// type that its name and first bytes show ("text/plain", "image/png",
/// "application/octet-stream"). Empty when nothing exists there. Any thread.
std::string mimeTypeOfItem(const std::string& path);
