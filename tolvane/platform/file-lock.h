#pragma once

#include <string>

/// An advisory lock on one configuration file, held for the object's lifetime, so that
/// processes changing the same file take turns from their read to their rename and no
/// change is lost. It is an flock(2) on a lock file beside the file ("<name>.lock", made
/// with the file's folder when missing); the file itself is never locked, so readers
/// that only read take no lock and see whole files through the atomic rename.
///
/// Blocks until the lock is free. When the lock file cannot be made (a read-only folder,
/// an empty path) the object holds nothing: the write that follows fails on its own and
/// says why. Any thread; not reentrant for the same file within one process.
class FileLock final {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// True when the lock is held.
    bool held() const { return m_fd >= 0; }

    /// The lock file that stands for `path`.
    static std::string lockPath(const std::string& path);

private:
    int m_fd = -1;
};
