/*
 * Checks whole-file reads, atomic writes and folder creation against real files in a TestTree. A
 * full disk is imitated by swapping one entry of the system call table for the length of a block.
 * Leftover temporaries are found by counting the entries of the target's folder, and links are
 * examined with lstat or readlink so that they aren't followed.
 */
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/sys-calls.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <tuple>

namespace {

// Fails the way write(2) does on a full disk: -1 with errno set, and no byte taken.
ssize_t diskFull(int, const void*, size_t)
{
    errno = ENOSPC;
    return -1;
}

std::size_t entriesIn(const std::string& folder)
{
    std::size_t n = 0;
    DIR* dir = ::opendir(folder.c_str());
    // The folder's own "." and ".." are left out, but a hidden name such as ".tmp" counts, so a
    // temporary can't escape notice by its leading dot.
    while (dirent* e = ::readdir(dir))
        n += e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.');
    ::closedir(dir);
    return n;
}

} // namespace

TEST(FileIo, AtomicWriteReplacesWhole)
{
    TestTree tree;
    // The old text is longer on purpose: writing over it in place without truncating would leave
    // "new text that is longer".
    const std::string file = tree.write("conf/a.toml", "old text that is longer");
    ASSERT_TRUE(fileWriteAtomic(file, "new"));
    EXPECT_EQ(tree.read("conf/a.toml"), "new");
    EXPECT_EQ(entriesIn(tree.path("conf")), 1u);
}

TEST(FileIo, FailedWriteLeavesOldFileAndNoTemporary)
{
    TestTree tree;
    const std::string file = tree.write("conf/a.toml", "precious");
    // A copy of the current table with one entry changed, so opening, renaming and removing still
    // work for real.
    SysCalls calls = sysCalls();
    calls.write = diskFull;
    {
        SysCallsOverride full(calls);
        const FileResult failed = fileWriteAtomic(file, "replacement");
        EXPECT_EQ(failed.error, file + ": No space left on device");
    }
    EXPECT_EQ(tree.read("conf/a.toml"), "precious");
    EXPECT_EQ(entriesIn(tree.path("conf")), 1u);
}

TEST(FileIo, WriteThroughSymlinkKeepsTheLink)
{
    TestTree tree;
    tree.write("dotfiles/settings.toml", "a");
    const std::string link = tree.symlink(tree.path("dotfiles/settings.toml"), "conf/settings.toml");
    ASSERT_TRUE(fileWriteAtomic(link, "b"));
    EXPECT_EQ(tree.read("dotfiles/settings.toml"), "b");
    char target[4096];
    // readlink fails on anything but a link, so a positive length proves the link survived.
    EXPECT_GT(::readlink(link.c_str(), target, sizeof target), 0);
}

TEST(FileIo, WriteThroughDanglingSymlinkMakesItsTarget)
{
    TestTree tree;
    // A relative link into a dotfiles folder that does not hold the file (or folder) yet.
    const std::string link = tree.symlink("../dotfiles/tolvane/settings.toml", "conf/settings.toml");
    // The target is resolved from conf, the link's folder, and its two missing parent folders have
    // to be made on the way.
    ASSERT_TRUE(fileWriteAtomic(link, "b"));
    EXPECT_EQ(tree.read("dotfiles/tolvane/settings.toml"), "b");
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(FileIo, WriteThroughALinkLoopFailsAndKeepsTheLinks)
{
    TestTree tree;
    // The two links name each other, so following them never reaches a file.
    const std::string link = tree.symlink("other.toml", "conf/settings.toml");
    tree.symlink("settings.toml", "conf/other.toml");
    const FileResult result = fileWriteAtomic(link, "b");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("settings.toml"), std::string::npos) << result.error;
    for (const char* name : {"conf/settings.toml", "conf/other.toml"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(tree.path(name).c_str(), &st), 0) << name;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
    }
}

TEST(FileIo, ReadsOnlyRegularFilesWithinTheLimit)
{
    TestTree tree;
    tree.write("small", "0123456789");
    ASSERT_EQ(::mkfifo(tree.path("fifo").c_str(), 0644), 0);
    tree.symlink("/dev/zero", "zero");
    tree.symlink(tree.path("nowhere"), "dangling");
    using Status = FileRead::Status;
    const std::tuple<std::string, std::size_t, Status> cases[] = {
        {"small", kFileReadLimit, Status::Read},
        {"small", 4, Status::Unreadable}, // larger than the limit
        {"missing", kFileReadLimit, Status::Missing},
        {"dangling", kFileReadLimit, Status::Missing},
        {"fifo", kFileReadLimit, Status::Unreadable}, // never waited on
        {"zero", kFileReadLimit, Status::Unreadable}, // a device is never read
        {"", kFileReadLimit, Status::Unreadable},     // the folder
    };
    for (const auto& [name, limit, status] : cases) {
        const FileRead read = fileRead(tree.path(name), limit);
        EXPECT_EQ(read.status, status) << name;
        // A missing file is an ordinary answer without an error text; Unreadable must come with
        // one.
        EXPECT_EQ(read.error.empty(), status != Status::Unreadable) << name;
    }
    EXPECT_EQ(fileRead(tree.path("small")).data, "0123456789");
}

TEST(FileIo, ReadAndCreateFolders)
{
    TestTree tree;
    EXPECT_FALSE(fileReadAll(tree.path("missing")).has_value());
    // A folder exists but has no contents to return.
    EXPECT_FALSE(fileReadAll(tree.root()).has_value());
    EXPECT_TRUE(dirCreateAll(tree.path("x/y/z")));
    bool isDir = false;
    EXPECT_TRUE(fileExists(tree.path("x/y/z"), &isDir));
    EXPECT_TRUE(isDir);
    tree.write("file", "f");
    // A regular file stands where a parent folder is needed.
    EXPECT_FALSE(dirCreateAll(tree.path("file/sub")));
    EXPECT_FALSE(fileWriteAtomic("", "x"));
}
