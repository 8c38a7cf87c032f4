/*
 * Checks path helpers, from pure text splitting to ones that consult the working folder, the user
 * database or links on disk. Cases concentrate on slashes, dots and component borders.
 */
#include "tolvane/platform/paths.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(Paths, Components)
{
    struct Case {
        const char* path;
        const char* last;
        const char* parent;
        const char* ext;
    };
    // Trailing slashes are ignored, but the root stays "/". Only the last suffix counts, so
    // "archive.tar.gz" gives "gz"; a leading or a final dot gives none.
    const Case cases[] = {
        {"", "", "", ""},
        {"/", "/", "/", ""},
        {"//", "/", "/", ""},
        {"/a", "a", "/", ""},
        {"/a/b/", "b", "/a", ""},
        {"a", "a", "", ""},
        {"a/b.txt", "b.txt", "a", "txt"},
        {"/x/archive.tar.gz", "archive.tar.gz", "/x", "gz"},
        {"/x/.bashrc", ".bashrc", "/x", ""},
        {"/x/trailing.", "trailing.", "/x", ""},
        {"/x/dir.d/", "dir.d", "/x", "d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathLastComponent(c.path), c.last) << c.path;
        EXPECT_EQ(pathDeletingLastComponent(c.path), c.parent) << c.path;
        EXPECT_EQ(pathExtension(c.path), c.ext) << c.path;
    }
}

TEST(Paths, StandardizeAndTilde)
{
    TestTree tree;
    EXPECT_EQ(pathStandardize("/a/./b/../c/"), "/a/c");
    EXPECT_EQ(pathStandardize("/../.."), "/");
    EXPECT_EQ(pathStandardize("//a//b"), "/a/b");
    // Relative paths are completed from the working folder, which is process-wide state. "sub"
    // need not exist, because ".." cancels it.
    ASSERT_EQ(::chdir(tree.root().c_str()), 0);
    EXPECT_EQ(pathStandardize("sub/../x"), tree.root() + "/x");

    // Holds only while the tree's root serves as the home folder.
    EXPECT_EQ(pathExpandTilde("~"), tree.root());
    EXPECT_EQ(pathExpandTilde("~/docs"), tree.root() + "/docs");
    EXPECT_EQ(pathExpandTilde("~root/x"), "/root/x");
    EXPECT_EQ(pathExpandTilde("~no-such-user-here/x"), "~no-such-user-here/x");
    EXPECT_EQ(pathExpandTilde("/a/~"), "/a/~");
}

TEST(Paths, ResolveSymlinksKeepsMissingTail)
{
    TestTree tree;
    tree.mkdir("real/inner");
    tree.symlink(tree.path("real"), "link");
    EXPECT_EQ(pathResolveSymlinks(tree.path("link/inner")), tree.path("real/inner"));
    // Resolution goes as far as the path exists, through the link to "real", and the missing rest
    // is appended unchanged.
    EXPECT_EQ(pathResolveSymlinks(tree.path("link/missing/x")), tree.path("real/missing/x"));
    EXPECT_EQ(pathResolveSymlinks("/"), "/");
}

TEST(Paths, IsUnder)
{
    EXPECT_TRUE(pathIsUnder("/a/b", "/a"));
    EXPECT_TRUE(pathIsUnder("/a", "/a/"));
    EXPECT_TRUE(pathIsUnder("/a", "/"));
    // A shared text prefix is not enough; a path does count as under itself, as above.
    EXPECT_FALSE(pathIsUnder("/ab", "/a"));
    EXPECT_FALSE(pathIsUnder("/", "/a"));
}
