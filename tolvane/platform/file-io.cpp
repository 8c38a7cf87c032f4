#include "tolvane/platform/file-io.h"

#include "tolvane/platform/paths.h"
#include "tolvane/platform/sys-calls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> fileReadAll(const std::string& path)
{
    const int fd = sysCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

bool fileWriteAtomic(const std::string& requested, std::string_view data)
{
    if (requested.empty())
        return false;
    // A configuration file kept as a symbolic link (into a dotfiles folder, say) stays a
    // link: the new text replaces the file it points to.
    std::string path = requested;
    char resolved[PATH_MAX];
    struct stat linkStat {};
    if (::lstat(requested.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode) &&
        ::realpath(requested.c_str(), resolved) != nullptr)
        path = resolved;
    std::string folder = pathDeletingLastComponent(path);
    if (folder.empty())
        folder = ".";
    std::string temp = folder + "/." + pathLastComponent(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < data.size()) {
        const ssize_t n = sysCalls().write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && sysCalls().rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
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
