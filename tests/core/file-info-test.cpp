/*
 * Checks what FileInfo::gather reports for files, folders, links and missing paths. Each test
 * creates the item, sets its mode where that matters, gathers once and compares the fields.
 */
#include "tolvane/core/file-info.h"

#include "tests/support/test-tree.h"

#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(FileInfo, FilesFoldersAndModes)
{
    TestTree tree;
    // Taken before the files exist, as a lower bound for their dates. The checks allow one second
    // because file timestamps may come from a coarser clock.
    const std::time_t before = std::time(nullptr);
    const std::string file = tree.write("notes.txt", "hello world\n");
    const std::string tool = tree.write("bin/tool", "#!/bin/sh\necho\n");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(tool.c_str(), 04755), 0);

    const FileInfo info = FileInfo::gather(file);
    EXPECT_EQ(info.path, file);
    EXPECT_EQ(info.name, "notes.txt");
    EXPECT_EQ(info.kind, "text/plain");
    EXPECT_EQ(info.size, 12);
    EXPECT_EQ(info.permissions, "644");
    ASSERT_TRUE(info.modified);
    EXPECT_GE(*info.modified, before - 1);
    // Creation time is optional, as some file systems do not provide it.
    if (info.created) {
        EXPECT_GE(*info.created, before - 1);
    }

    // The mode is octal text without a leading zero, and the setuid bit adds a fourth digit. The
    // name has no extension, so the "#!" line settles the kind.
    const FileInfo setuid = FileInfo::gather(tool);
    EXPECT_EQ(setuid.permissions, "4755");
    EXPECT_EQ(setuid.kind, "application/x-shellscript");

    // The trailing slash must not produce an empty name.
    const FileInfo folder = FileInfo::gather(tree.path("bin/"));
    EXPECT_EQ(folder.name, "bin");
    EXPECT_EQ(folder.kind, "inode/directory");
    EXPECT_EQ(folder.size, 0);
}

TEST(FileInfo, MissingPathsAndLinks)
{
    TestTree tree;
    const FileInfo missing = FileInfo::gather(tree.path("gone.txt"));
    EXPECT_EQ(missing.name, "gone.txt");
    EXPECT_EQ(missing.kind, "unknown");
    EXPECT_EQ(missing.size, 0);
    EXPECT_FALSE(missing.created);
    EXPECT_FALSE(missing.modified);
    EXPECT_EQ(missing.permissions, "0");

    // A link is described as itself, also when it dangles; a name that is not UTF-8 is read.
    const std::string link = tree.symlink("gone.txt", "link\xFF");
    const FileInfo linked = FileInfo::gather(link);
    EXPECT_EQ(linked.name, "link\xFF");
    EXPECT_EQ(linked.kind, "inode/symlink");
    // A link's size is the length of its target text, and "gone.txt" has eight characters.
    EXPECT_EQ(linked.size, 8);
    EXPECT_EQ(linked.permissions, "777");

    const FileInfo png = FileInfo::gather(tree.write("picture.dat", std::string("\x89PNG\r\n\x1A\n", 8)));
    EXPECT_EQ(png.kind, "image/png") << "the content decides when the name does not";
}
