#pragma once

#include <memory>
#include <string>

/// An advisory lock on one configuration file, held for the object's lifetime, so that
/// processes changing the same file take turns from their read to their rename and no
/// change is lost. The lock lives in a lock file beside the file ("<name>.lock", made
/// with the file's folder when missing); the file itself is never locked, so readers
/// that only read take no lock and see whole files through the atomic rename.
///
/// Blocks until the lock is free. When the lock file cannot be made (a read-only folder,
/// an empty path, something other than a file at its name) the object holds nothing:
/// the write that follows fails on its own and says why. Any thread; not reentrant for
/// the same file within one process.
class FileLock final {
public:
    /// How the lock file is used.
    enum class Kind {
        /// flock(2) on the lock file, which stays when the lock is let go.
        Flock,
        /// The lock file exists only while the lock is held and names its holder's
        /// process, as Qt's QLockFile makes it: the form QSettings waits for, so a
        /// QSettings writer of the same file and this lock exclude each other. A holder
        /// that died leaves a lock file the next one takes over; an empty lock file,
        /// which the flock form leaves behind, is taken for nobody's and removed.
        LockFile,
    };

    explicit FileLock(const std::string& path, Kind kind = Kind::Flock);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// True when the lock is held.
    bool held() const { return m_fd >= 0 || m_lockFile != nullptr; }

    /// The lock file that stands for `path`.
    static std::string lockPath(const std::string& path);

private:
    struct LockFile;

    int m_fd = -1;
    std::unique_ptr<LockFile> m_lockFile;
};
