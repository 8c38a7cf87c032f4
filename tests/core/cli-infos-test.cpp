/*
 * Drives the infos command, which shows the info modules and switches them on or off. Each
 * runTolvane call is a run of its own, so the settings file is what carries a switch from one call
 * to the next. The tests therefore check three things together: the printed table, the exit status
 * and the bytes left in the settings file.
 */
#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The table a fresh tree gives: without stored settings the three modules are on.
const std::string kAllOn = "on   file-size     File Sizes\n"
                           "on   folder-size   Folder Sizes\n"
                           "on   drive-space   Drive Space\n";

} // namespace

TEST(InfosCommand, ListsAndSwitchesModules)
{
    TestTree tree;
    int status = -1;
    EXPECT_EQ(runTolvane({"infos"}, &status), kAllOn);
    EXPECT_EQ(status, 0);

    EXPECT_EQ(runTolvane({"infos", "off", "folder-size"}, &status), "on   file-size     File Sizes\n"
                                                                    "off  folder-size   Folder Sizes\n"
                                                                    "on   drive-space   Drive Space\n");
    EXPECT_EQ(status, 0);
    const std::string settings = tree.read(".tolvane/settings.toml");
    // The leading newline requires the key to start a line, so a longer key that merely ends in
    // the same text would not match.
    EXPECT_NE(settings.find("\ninfo_folder-size = false"), std::string::npos) << settings;

    // Switching back on writes an explicit true; the key is not removed.
    EXPECT_EQ(runTolvane({"infos", "on", "folder-size"}, &status), kAllOn);
    EXPECT_NE(tree.read(".tolvane/settings.toml").find("\ninfo_folder-size = true"), std::string::npos);
}

TEST(InfosCommand, BadRequestsExitWithOneAndWriteNothing)
{
    TestTree tree;
    // In order: a missing key, an unknown verb, a surplus word, and a key in the wrong case, since
    // keys are matched exactly.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"infos", "on"}, "Usage: tolvane infos [on|off <key>]\n"},
        {{"infos", "toggle", "file-size"}, "Usage: tolvane infos [on|off <key>]\n"},
        {{"infos", "off", "file-size", "extra"}, "Usage: tolvane infos [on|off <key>]\n"},
        {{"infos", "on", "File-Size"}, "Unknown info module: File-Size  (see: tolvane infos)\n"},
    };
    for (const auto& [args, line] : cases) {
        // Reset for each case, so a 1 left by the previous run cannot pass for this one.
        int status = -1;
        EXPECT_EQ(runTolvane(args, &status), line);
        EXPECT_EQ(status, 1);
    }
    // A refused request must not even create the file; "<missing>" is what the tree's read gives
    // for an absent one.
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), "<missing>");
}

TEST(InfosCommand, ParallelSwitchesAllLand)
{
    TestTree tree;
    const std::string keys[] = {"file-size", "folder-size", "drive-space"};
    std::vector<std::thread> runs;
    // Twelve runs switch each key four times. Every run rewrites the shared file, so one that
    // saved an outdated copy would turn another's key back on. The index is captured by value
    // because the loop changes it.
    for (int i = 0; i < 12; ++i)
        runs.emplace_back([&, i] { runTolvane({"infos", "off", keys[i % 3]}); });
    for (std::thread& run : runs)
        run.join();
    EXPECT_EQ(runTolvane({"infos"}), "off  file-size     File Sizes\n"
                                     "off  folder-size   Folder Sizes\n"
                                     "off  drive-space   Drive Space\n");
}

TEST(InfosCommand, AFileThatCannotBeReadOrWrittenIsReportedAndKept)
{
    TestTree tree;
    int status = -1;
    // One byte that is not UTF-8, in a comment: the file reads as defaults and is kept.
    const std::string stray = "# Caf\xE9\ninfo_drive-space = false\n";
    tree.write(".tolvane/settings.toml", stray);
    // Nothing is printed and the status is 1: saving from the defaults would have destroyed the
    // user's drive-space line.
    EXPECT_EQ(runTolvane({"infos", "off", "file-size"}, &status), "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(tree.read(".tolvane/settings.toml"), stray);

    // A FIFO is neither waited on nor replaced.
    ::unlink(tree.path(".tolvane/settings.toml").c_str());
    ASSERT_EQ(::mkfifo(tree.path(".tolvane/settings.toml").c_str(), 0644), 0);
    // A plain open of a FIFO for reading blocks until a writer appears, so getting an answer here
    // shows that the command does not wait.
    EXPECT_EQ(runTolvane({"infos"}, &status), kAllOn);
    EXPECT_EQ(runTolvane({"infos", "off", "file-size"}, &status), "");
    EXPECT_EQ(status, 1);
    struct stat st {};
    // Checks the type of the entry itself, as a save that renames a new file into place would
    // leave a regular file here.
    ASSERT_EQ(::lstat(tree.path(".tolvane/settings.toml").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A write that fails: the settings file's folder is a regular file.
    tree.write("blocker", "x");
    ::setenv("TOLVANE_SETTINGS", tree.path("blocker/settings.toml").c_str(), 1);
    // The environment variable now points below a regular file, where no file can be created.
    EXPECT_EQ(runTolvane({"infos", "off", "file-size"}, &status), "");
    EXPECT_EQ(status, 1);
}
