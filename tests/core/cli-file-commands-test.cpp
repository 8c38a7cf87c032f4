/*
 * Runs the tolvane executable on small folder trees and compares what it prints and its exit
 * status. A test builds its files in a TestTree, passes the command words to runTolvane and reads
 * back the text and the status, which starts at -1 so that an unset status cannot pass for 0 or 1.
 * Relative arguments are read against the folder given as the third argument. The last test
 * gathers exit codes in one table, since success and failure can print the same line.
 */
#include "tests/support/test-tree.h"

#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

TEST(CLIInfo, PrintsTheLabelledLines)
{
    TestTree tree;
    const std::string file = tree.write("a b.txt", std::string(2048, 'x'));
    // The mode is set explicitly because the mode of a new file depends on the umask; it must come
    // back as 640, without the leading zero.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    int status = -1;
    const std::string out = runTolvane({"info", file, "ignored"}, &status);
    EXPECT_EQ(status, 0);
    // The path is escaped before it enters the pattern, or a dot in it would match any character.
    // The Created line is optional because not all file systems report a birth time. The size is
    // 2048 / 1024 = 2.0 KB.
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

    // The first call moved the file away, so the same command now fails and status must turn from
    // 0 to 1.
    EXPECT_EQ(runTolvane({"trash", "old.log"}, &status, tree.root()),
              "Error: The file \xE2\x80\x9Cold.log\xE2\x80\x9D doesn\xE2\x80\x99t exist.\n");
    EXPECT_EQ(status, 1);
    // No tilde expansion: "~/x" is a folder named "~" under the current folder.
    tree.write("x", "home");
    // Were the tilde expanded to the root of the tree, the file x would be moved and the read
    // below would fail.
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
    // A column is as wide as its widest cell plus two spaces: 6 + 2 = 8 characters for the names,
    // with the emoji counted as one, and 6 + 2 for "2.9 KB". The folder sub shows the size of its
    // content, 3000 / 1024 = 2.9 KB, and .hidden is left out.
    const std::string expected = "dir   0 B     e       \n"
                                 "dir   2.9 KB  sub     \n"
                                 "file  1 B     a\xF0\x9F\x8E\x89.txt  \n"
                                 "file  10 B    z.txt   \n";
    int status = -1;
    // Only the first path is listed; the second has no effect on the output.
    EXPECT_EQ(runTolvane({"list", tree.path("box"), tree.path("box/sub")}, &status), expected);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runTolvane({"list"}, nullptr, tree.path("box")), expected);

    // With both sizes switched off the cells hold "--", so the size column shrinks to 2 + 2 = 4
    // characters.
    tree.write(".tolvane/settings.toml", "info_file-size = false\ninfo_folder-size = false\n");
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
    for (const std::string arg : {"empty", "file.txt", "missing", "~"})
        EXPECT_EQ(runTolvane({"list", arg}, nullptr, tree.root()), "Empty or not a directory: " + arg + "\n");
}

TEST(CLIExitStatus, FailuresExitOneWithTheirUsualLines)
{
    TestTree tree;
    tree.mkdir("empty");
    tree.write("file.txt", "x");
    tree.write("box/notes.txt", "n");
    tree.write("box/locked/notes-deep.txt", "d");
    tree.mkdir("locked");
    tree.symlink("loop", "loop"); // opens with ELOOP, also for root
    ASSERT_EQ(::chmod(tree.path("locked").c_str(), 0), 0);
    // The mode is taken away only after the file inside has been written. It is restored at the
    // end because deleting that file needs access to its folder, whereas an empty folder can be
    // removed without any.
    ASSERT_EQ(::chmod(tree.path("box/locked").c_str(), 0), 0);
    const bool root = ::geteuid() == 0; // root reads folders of mode 000
    const std::string q = "\xE2\x80\x9C";
    const std::string qe = "\xE2\x80\x9D";
    const std::string box = tree.path("box");
    // An empty out means that only the status is compared, as for the texts that vary or are
    // tested elsewhere.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        bool needsNonRoot = false;
    };
    // A path that cannot be used gives 1, while trash, info and search without enough words print
    // their usage with 0. The error lines quote only the last part of the path, so no/such is
    // reported as "such". A missing item has a sentence of its own; other failures end in the
    // system's error text.
    const Case cases[] = {
        {{"trash", "missing"}, 1, "Error: The file " + q + "missing" + qe + " doesn\xE2\x80\x99t exist.\n"},
        {{"trash", "file.txt/x"},
         1,
         "Error: " + q + "x" + qe + " couldn\xE2\x80\x99t be moved to the Trash: Not a directory.\n"},
        {{"trash"}, 0, "Usage: tolvane trash <path>\n"},
        {{"info", "no/such"}, 1, "Error: The file " + q + "such" + qe + " doesn\xE2\x80\x99t exist.\n"},
        {{"info", "file.txt/x"},
         1,
         "Error: " + q + "x" + qe + " couldn\xE2\x80\x99t be read: Not a directory.\n"},
        {{"info", "loop/x"},
         1,
         "Error: " + q + "x" + qe + " couldn\xE2\x80\x99t be read: Too many levels of symbolic links.\n"},
        {{"info", "loop"}, 0, ""}, // the link itself is described
        {{"info", "empty"}, 0, ""},
        {{"info"}, 0, "Usage: tolvane info <path>\n"},
        {{"list", "empty"}, 0, "Empty or not a directory: empty\n"},
        {{"list", "missing"}, 1, "Empty or not a directory: missing\n"},
        {{"list", "file.txt"}, 1, "Empty or not a directory: file.txt\n"},
        {{"list", "file.txt/x"}, 1, "Empty or not a directory: file.txt/x\n"},
        {{"list", "loop"}, 1, "Empty or not a directory: loop\n"},
        {{"list", "locked"}, 1, "Empty or not a directory: locked\n", true},
        {{"search", "empty", "q"}, 0, "No matches for 'q' in empty\n"},
        {{"search", "box", "nothing"}, 0, "No matches for 'nothing' in box\n"},
        {{"search", "missing", "q"}, 1, "No matches for 'q' in missing\n"},
        {{"search", "file.txt", "q"}, 1, "No matches for 'q' in file.txt\n"},
        {{"search", "file.txt/x", "q"}, 1, "No matches for 'q' in file.txt/x\n"},
        {{"search", "loop", "q"}, 1, "No matches for 'q' in loop\n"},
        {{"search", "locked", "q"}, 1, "No matches for 'q' in locked\n", true},
        // A missing folder whose own name matches still lists itself, and still fails.
        {{"search", "missing-notes", "notes"}, 1, "dir   0 B         missing-notes\n\n1 match(es)\n"},
        // A folder below that cannot be read is passed over: what was found is the answer.
        {{"search", box, "notes"}, 0, "file  1 B         " + box + "/notes.txt\n\n1 match(es)\n", true},
        {{"search", "only-one"}, 0, "Usage: tolvane search <path> <query>\n"},
        {{"infos", "on"}, 1, "Usage: tolvane infos [on|off <key>]\n"},
        {{"card", "no-such-card"}, 0, "unknown card: no-such-card\n"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && root)
            continue;
        int status = -1;
        const std::string out = runTolvane(c.args, &status, tree.root());
        const std::string shown = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(status, c.status) << shown;
        if (!c.out.empty()) {
            EXPECT_EQ(out, c.out) << shown;
        }
    }
    ::chmod(tree.path("box/locked").c_str(), 0755);
}
