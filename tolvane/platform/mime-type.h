#pragma once

#include <string>
#include <string_view>

/// The MIME type name of the item at `path` itself (a symbolic link is "inode/symlink"):
/// "inode/directory" and the other "inode/…" types for what is no regular file, else the
/// type that its name and first bytes show ("text/plain", "image/png",
/// "application/octet-stream"). Empty when nothing exists there. Any thread.
std::string mimeTypeOfItem(const std::string& path);

/// The type of a file name judged by its extension and name patterns alone, reading
/// nothing; "application/octet-stream" when nothing matches. Any thread.
std::string mimeTypeForName(std::string_view fileName);

/// True when `type` is `ancestor` or a kind of it, aliases included ("image/svg+xml"
/// inherits "application/xml"). Any thread.
bool mimeInherits(std::string_view type, std::string_view ancestor);

/// The localized description of a type ("PNG image"); empty for a type the database
/// does not know. Any thread.
std::string mimeComment(std::string_view type);

/// The coarse families that the file kind groups test types against.
enum class MimeFamily {
    image,       ///< "image/…" types and their kinds
    audiovisual, ///< "audio/…" and "video/…"
    text,        ///< kinds of "text/plain"
    pdf,         ///< "application/pdf"
    archive,     ///< archive and compressed-file formats
    application, ///< desktop entries, executables and AppImages
};

/// True when `type`, or a type it inherits from, belongs to `family`. Any thread.
bool mimeConforms(std::string_view type, MimeFamily family);
