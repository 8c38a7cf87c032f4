#include "tolvane/platform/file-lock.h"

#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"

#include <QFile>
#include <QLockFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

/// Longer than QLockFile ever leaves a lock file of its own empty: it fills the file
/// right after making it.
constexpr auto kLockFillTime = std::chrono::seconds(1);

/// How long ago, either way, the file of `st` was last written.
std::chrono::nanoseconds sinceWritten(const struct stat& st)
{
    const auto written =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    const auto age = std::chrono::system_clock::now() - written;
    return std::chrono::abs(std::chrono::duration_cast<std::chrono::nanoseconds>(age));
}

/// Removes an empty lock file at `lock`, the kind the flock form leaves for good.
/// QLockFile reads an empty lock file as a live lock until it is 30 seconds old, so left
/// there it would hold up this lock and QSettings alike for nothing. A writer of the
/// flock form that still holds it is waited for, and a file younger than a moment may
/// be one QLockFile has just made and not yet filled: it is looked at again shortly.
void emptyLockClear(const std::string& lock)
{
    while (true) {
        const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return;
        bool again = false;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            struct stat now {};
            struct stat there {};
            const bool same = ::fstat(fd, &now) == 0 && ::lstat(lock.c_str(), &there) == 0 &&
                              now.st_dev == there.st_dev && now.st_ino == there.st_ino;
            if (!same) {
                again = true; // replaced or removed meanwhile
            } else if (now.st_size == 0 && sinceWritten(now) < kLockFillTime) {
                again = true;
            } else if (now.st_size == 0) {
                ::unlink(lock.c_str());
            }
        }
        ::close(fd);
        if (!again)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

struct FileLock::LockFile {
    explicit LockFile(const std::string& lock) : file(QFile::decodeName(lock.c_str())) {}
    QLockFile file;
};

// A separate file is locked because fileWriteAtomic renames a new file over path, which would
// leave a lock on the replaced one.
std::string FileLock::lockPath(const std::string& path)
{
    return path + ".lock";
}

FileLock::FileLock(const std::string& path, Kind kind)
{
    if (path.empty())
        return;
    const std::string folder = pathDeletingLastComponent(path);
    if (!folder.empty())
        dirCreateAll(folder);
    const std::string lock = lockPath(path);
    if (kind == Kind::LockFile) {
        // QLockFile would wait for ever on a folder or a link at the name.
        struct stat st {};
        if (::lstat(lock.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return;
        emptyLockClear(lock);
        auto held = std::make_unique<LockFile>(lock);
        // Blocks while a live process holds it; false only when it cannot be made.
        if (held->file.lock())
            m_lockFile = std::move(held);
        return;
    }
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
    // Closing the descriptor releases the lock; the flock form's lock file stays for the
    // next writer. QLockFile removes its own when it lets go.
    if (m_fd >= 0)
        ::close(m_fd);
}
