/*
 * Takes a metadata snapshot of one path from a single `statx` call plus a MIME lookup, and words a
 * failed call as a sentence for the user.
 */
#include "tolvane/core/file-info.h"

#include "tolvane/platform/mime-type.h"
#include "tolvane/platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::string statusFailure(const std::string& name, int error)
{
    const std::string quoted = "\xE2\x80\x9C" + name + "\xE2\x80\x9D";
    if (error == ENOENT)
        return "The file " + quoted + " doesn\xE2\x80\x99t exist.";
    if (error == EACCES || error == EPERM)
        return quoted +
               " couldn\xE2\x80\x99t be read because you don\xE2\x80\x99t have permission to access it.";
    return quoted + " couldn\xE2\x80\x99t be read: " + std::strerror(error) + ".";
}

} // namespace

FileInfo FileInfo::gather(const std::string& path)
{
    FileInfo info;
    info.path = path;
    info.name = pathLastComponent(path);
    // Placeholders go in first, so the early return on failure still hands back a complete
    // snapshot.
    info.kind = "unknown";
    info.permissions = "0";
    struct statx st {};
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW,
                                STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &st) != 0) {
        // An empty path never reaches `statx`, so `errno` would be stale; it is reported as not
        // existing.
        info.error = statusFailure(info.name, path.empty() ? ENOENT : errno);
        return info;
    }
    const std::string mime = mimeTypeOfItem(path);
    if (!mime.empty())
        info.kind = mime;
    if (!S_ISDIR(st.stx_mode))
        info.size = static_cast<std::int64_t>(st.stx_size);
    // The mask tells which fields were filled in; without this test a missing birth time would
    // show as 1970.
    if ((st.stx_mask & STATX_BTIME) != 0)
        info.created = st.stx_btime.tv_sec;
    if ((st.stx_mask & STATX_MTIME) != 0)
        info.modified = st.stx_mtime.tv_sec;
    char octal[16];
    // Masking drops the file type bits: mode 0100644 gives "644".
    std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(st.stx_mode & 07777));
    info.permissions = octal;
    return info;
}
