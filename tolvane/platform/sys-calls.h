#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

/// The system calls through which the program reads folders and writes files. Tests
/// replace entries to inject failures (EACCES on a folder, ENOSPC on a write) that cannot
/// be produced for real when the tests run as root.
struct SysCalls {
    int (*open)(const char* path, int flags, ...) = ::open;
    DIR* (*opendir)(const char* path) = ::opendir;
    int (*fstatat)(int dirFd, const char* name, struct stat* st, int flags) = ::fstatat;
    int (*stat)(const char* path, struct stat* st) = ::stat;
    int (*lstat)(const char* path, struct stat* st) = ::lstat;
    ssize_t (*write)(int fd, const void* data, size_t size) = ::write;
    int (*rename)(const char* from, const char* to) = ::rename;
    int (*renameat2)(int fromDirFd, const char* from, int toDirFd, const char* to,
                     unsigned flags) = ::renameat2;
    /// openat(2) without a creation mode: opens existing files and folders only.
    int (*openat)(int dirFd, const char* path, int flags) = [](int dirFd, const char* path, int flags) {
        return ::openat(dirFd, path, flags);
    };
    int (*statvfs)(const char* path, struct statvfs* st) = ::statvfs;
    int (*clock_gettime)(clockid_t clock, timespec* now) = ::clock_gettime;
    /// The text of the mount table, /proc/self/mountinfo; false when it cannot be read.
    bool (*mountInfo)(std::string* text) = readMountInfo;

    static bool readMountInfo(std::string* text);
};

/// The calls in use. Replaced only by tests, before any other thread runs.
SysCalls& sysCalls();

/// Installs a changed copy of the calls for the lifetime of the object.
class SysCallsOverride final {
public:
    explicit SysCallsOverride(const SysCalls& calls) : m_saved(sysCalls()) { sysCalls() = calls; }
    ~SysCallsOverride() { sysCalls() = m_saved; }
    SysCallsOverride(const SysCallsOverride&) = delete;
    SysCallsOverride& operator=(const SysCallsOverride&) = delete;

private:
    SysCalls m_saved;
};
