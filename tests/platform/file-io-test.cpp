#include "tolvane/platform/file-io.h"
#include "tolvane/platform/sys-calls.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>

namespace {

ssize_t diskFull(int, const void*, size_t)
{
    errno = ENOSPC;
    return -1;
}

std::size_t entriesIn(const std::string& folder)
{
    std::size_t n = 0;
    DIR* dir = ::opendir(folder.c_str());
    while (dirent* e = ::readdir(dir))
        n += e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.');
    ::closedir(dir);
    return n;
}

} // namespace

TEST(FileIo, AtomicWriteReplacesWhole)
{
    TestTree tree;
    const std::string file = tree.write("conf/a.toml", "old text that is longer");
    ASSERT_TRUE(fileWriteAtomic(file, "new"));
    EXPECT_EQ(tree.read("conf/a.toml"), "new");
    EXPECT_EQ(entriesIn(tree.path("conf")), 1u);
}

TEST(FileIo, FailedWriteLeavesOldFileAndNoTemporary)
{
    TestTree tree;
    const std::string file = tree.write("conf/a.toml", "precious");
    SysCalls calls = sysCalls();
    calls.write = diskFull;
    {
        SysCallsOverride full(calls);
        EXPECT_FALSE(fileWriteAtomic(file, "replacement"));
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
    EXPECT_GT(::readlink(link.c_str(), target, sizeof target), 0);
}

TEST(FileIo, ReadAndCreateFolders)
{
    TestTree tree;
    EXPECT_FALSE(fileReadAll(tree.path("missing")).has_value());
    EXPECT_FALSE(fileReadAll(tree.root()).has_value());
    EXPECT_TRUE(dirCreateAll(tree.path("x/y/z")));
    bool isDir = false;
    EXPECT_TRUE(fileExists(tree.path("x/y/z"), &isDir));
    EXPECT_TRUE(isDir);
    tree.write("file", "f");
    EXPECT_FALSE(dirCreateAll(tree.path("file/sub")));
    EXPECT_FALSE(fileWriteAtomic("", "x"));
}
