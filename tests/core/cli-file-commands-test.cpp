/*
 * Runs the tolvane program's info, trash and list commands on scratch folders and compares the
 * printed text with exact expectations. Each test fills a TestTree, passes the arguments to
 * runTolvane, which returns standard output and can hand back the exit status, and takes a working
 * folder where relative paths matter. The tree's root also serves as the home folder, so trashed
 * files and settings are looked up below it.
 */
#include "tests/support/test-tree.h"

#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

TEST(CLIInfo, PrintsTheLabelledLines)
{
    TestTree tree;
    const std::string file = tree.write("a b.txt", std::string(2048, 'x'));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    int status = -1;
    const std::string out = runTolvane({"info", file, "ignored"}, &status);
    EXPECT_EQ(status, 0);
    // The file's path goes into the pattern literally, so its special characters are escaped
    // first: "." becomes "\.". The Created line is optional because not each file system records a
    // birth time.
    const std::regex expected("  Name:     a b\\.txt\n"
                              "  Path:     " +
                              std::regex_replace(file, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
                              "\n"
                              "  Kind:     text/plain\n"
                              "  Size:     2\\.0 KB\n"
                              "  Perms:    640\n"
                              "(  Created:  [^\n]+\n)?"
                              "  Modified: [^\n]+\n");
    EXPECT_TRUE(std::regex_match(out, expected)) << out;

    // A missing path still prints the block, with placeholder values and without the two date
    // lines.
    EXPECT_EQ(runTolvane({"info", "no/such"}), "  Name:     such\n  Path:     no/such\n  Kind:     unknown\n"
                                               "  Size:     0 B\n  Perms:    0\n");
    EXPECT_EQ(runTolvane({"info"}), "Usage: tolvane info <path>\n");
    // A relative path is read against the current folder; a folder has size 0.
    const std::string folder = runTolvane({"info", "."}, nullptr, tree.root());
    EXPECT_NE(folder.find("  Kind:     inode/directory\n  Size:     0 B\n"), std::string::npos) << folder;
}

TEST(CLITrash, ReportsWhereTheItemWent)
{
    TestTree tree;
    tree.write("old.log", "1");
    int status = -1;
    EXPECT_EQ(runTolvane({"trash", "old.log"}, &status, tree.root()),
              "Trashed: old.log\n     \xE2\x86\x92 " + tree.path(".local/share/Trash/files/old.log") + "\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tree.read(".local/share/Trash/files/old.log"), "1");

    // The first run moved the file away, so the same request now fails, yet the exit status stays
    // 0.
    EXPECT_EQ(runTolvane({"trash", "old.log"}, &status, tree.root()),
              "Error: The file \xE2\x80\x9Cold.log\xE2\x80\x9D doesn\xE2\x80\x99t exist.\n");
    EXPECT_EQ(status, 0);
    // No tilde expansion: "~/x" is a folder named "~" under the current folder.
    tree.write("x", "home");
    // No shell is involved, so the tilde reaches the program as typed. The x in the tree's root
    // would be lost if "~" were taken as home.
    EXPECT_TRUE(runTolvane({"trash", "~/x"}, nullptr, tree.root()).starts_with("Error: "));
    EXPECT_EQ(tree.read("x"), "home");
    EXPECT_EQ(runTolvane({"trash"}), "Usage: tolvane trash <path>\n");
}

TEST(CLIList, ColumnsInUserPerceivedCharacters)
{
    TestTree tree;
    tree.write("box/sub/a.bin", std::string(3000, 'a'));
    tree.mkdir("box/e");
    tree.write("box/z.txt", "0123456789");
    tree.write("box/a\xF0\x9F\x8E\x89.txt", "!"); // "a🎉.txt": six characters
    tree.write("box/.hidden", "h");
    // Columns are as wide as their longest entry plus two: the party name is nine bytes but counts
    // as six, giving eight. Folders come before files, the hidden file is left out, and 3000 /
    // 1024 = 2.93 prints as 2.9 KB.
    const std::string expected = "dir   0 B     e       \n"
                                 "dir   2.9 KB  sub     \n"
                                 "file  1 B     a\xF0\x9F\x8E\x89.txt  \n"
                                 "file  10 B    z.txt   \n";
    int status = -1;
    EXPECT_EQ(runTolvane({"list", tree.path("box"), tree.path("box/sub")}, &status), expected);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runTolvane({"list"}, nullptr, tree.path("box")), expected);

    tree.write(".tolvane/settings.toml", "info_file-size = false\ninfo_folder-size = false\n");
    // With both sizes switched off each entry shows "--", and the size column shrinks from eight
    // to four.
    EXPECT_EQ(runTolvane({"list", "box"}, nullptr, tree.root()), "dir   --  e       \n"
                                                                 "dir   --  sub     \n"
                                                                 "file  --  a\xF0\x9F\x8E\x89.txt  \n"
                                                                 "file  --  z.txt   \n");
}

TEST(CLIList, NothingToList)
{
    TestTree tree;
    tree.mkdir("empty");
    tree.write("file.txt", "x");
    // The tree's root is a folder with content, so "~" could not give this line if it were
    // expanded.
    for (const std::string arg : {"empty", "file.txt", "missing", "~"})
        EXPECT_EQ(runTolvane({"list", arg}, nullptr, tree.root()), "Empty or not a directory: " + arg + "\n");
}
