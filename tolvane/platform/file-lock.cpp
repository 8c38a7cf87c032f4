/*
 * Holds an exclusive advisory lock on a companion file for as long as the object lives. The
 * constructor blocks until the lock is granted; a failed open or flock leaves the descriptor
 * negative.
 */
#include "tolvane/platform/file-lock.h"

#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// A separate file is locked because fileWriteAtomic renames a new file over path, which would
// leave a lock on the replaced one.
std::string FileLock::lockPath(const std::string& path)
{
    return path + ".lock";
}

FileLock::FileLock(const std::string& path)
{
    if (path.empty())
        return;
    const std::string folder = pathDeletingLastComponent(path);
    if (!folder.empty())
        dirCreateAll(folder);
    const std::string lock = lockPath(path);
    m_fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0)
        return;
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FileLock::~FileLock()
{
    // Closing the descriptor releases the lock; the lock file stays for the next writer.
    if (m_fd >= 0)
        ::close(m_fd);
}
