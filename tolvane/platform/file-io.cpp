#include "tolvane/platform/file-io.h"

#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string errnoText(int error)
{
    return std::strerror(error);
}

/// The file a write to `path` lands in: a chain of symbolic links followed to its end,
/// which may not exist yet (a link into a dotfiles folder whose file is still to come).
/// Nothing when the chain does not end (a loop, or too long) or a link cannot be read:
/// such a link is kept rather than replaced by a plain file.
std::optional<std::string> writeTarget(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (sysCalls().lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return std::nullopt;
        std::string next(target, static_cast<std::size_t>(n));
        if (!next.starts_with('/')) {
            const std::string folder = pathDeletingLastComponent(current);
            next = (folder.empty() ? std::string(".") : folder) + "/" + next;
        }
        current = std::move(next);
    }
    return std::nullopt;
}

} // namespace

FileResult FileResult::failure(const std::string& path, const std::string& reason)
{
    return FileResult{path + ": " + reason};
}

FileRead fileRead(const std::string& path, std::size_t limit)
{
    FileRead result;
    // O_NONBLOCK: opening a FIFO must not wait for a writer. Only regular files are read.
    const int fd = sysCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            result.status = FileRead::Status::Unreadable;
            result.error = errnoText(error);
        }
        return result;
    }
    // Something was opened, so from here on each failure needs to set only its reason. The status
    // and the data change together at end of file, so a read that breaks off never hands out
    // partial text.
    result.status = FileRead::Status::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = errnoText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.error = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
    } else if (static_cast<std::size_t>(st.st_size) > limit) {
        result.error = "is larger than " + std::to_string(limit >> 20) + " MiB";
    } else {
        std::string data;
        char buffer[65536];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.error = errnoText(errno);
                break;
            }
            if (n == 0) {
                result.status = FileRead::Status::Read;
                result.data = std::move(data);
                break;
            }
            // A file that grows while it is read is bounded all the same.
            if (data.size() + static_cast<std::size_t>(n) > limit) {
                result.error = "is larger than " + std::to_string(limit >> 20) + " MiB";
                break;
            }
            data.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

std::optional<std::string> fileReadAll(const std::string& path)
{
    FileRead read = fileRead(path);
    if (read.status != FileRead::Status::Read)
        return std::nullopt;
    return std::move(read.data);
}

FileResult fileWriteAtomic(const std::string& requested, std::string_view data)
{
    if (requested.empty())
        return FileResult{"no file name"};
    // A configuration file kept as a symbolic link (into a dotfiles folder, say) stays a
    // link: the new text replaces the file it points to.
    const std::optional<std::string> target = writeTarget(requested);
    if (!target)
        return FileResult::failure(requested, errnoText(ELOOP));
    const std::string& path = *target;
    std::string folder = pathDeletingLastComponent(path);
    if (folder.empty())
        folder = ".";
    else if (path != requested)
        dirCreateAll(folder);
    std::string temp = folder + "/." + pathLastComponent(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return FileResult::failure(requested, errnoText(errno));
    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < data.size()) {
        const ssize_t n = sysCalls().write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            error = EIO;
        else
            done += static_cast<std::size_t>(n);
    }
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && sysCalls().rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return FileResult::failure(requested, errnoText(error));
    }
    return {};
}

bool dirCreateAll(const std::string& path)
{
    if (path.empty())
        return false;
    bool isDir = false;
    if (fileExists(path, &isDir))
        return isDir;
    const std::string parent = pathDeletingLastComponent(path);
    if (!parent.empty() && parent != path)
        dirCreateAll(parent);
    if (::mkdir(path.c_str(), 0755) == 0)
        return true;
    // mkdir also fails when another process has just made the folder, so a second look decides the
    // answer.
    return fileExists(path, &isDir) && isDir;
}

bool fileExists(const std::string& path, bool* isDir)
{
    struct stat st {};
    if (sysCalls().stat(path.c_str(), &st) != 0)
        return false;
    if (isDir != nullptr)
        *isDir = S_ISDIR(st.st_mode);
    return true;
}
