/*
 * Tests the way from the command line to the printed result: flags are stripped, arguments become
 * folders, and the router decides whether a word is a command. Some tests call these functions
 * directly, others run the executable and compare its output. The large search test builds the
 * expected text from a scan and a filter walk in this process. The last test swaps a system call
 * for one that refuses a chosen folder, and so has to manage the router's exit status itself.
 */
#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-router.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/launch.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/sys-calls.h"
#include "tolvane/platform/text.h"

#include "tests/support/test-tree.h"

#include <cerrno>
#include <gtest/gtest.h>

using Args = std::vector<std::string>;

TEST(Launch, StripFlags)
{
    // The flag --view takes the next word with it, whatever that is: in "--view --view 2 x" the
    // second --view is the value of the first, so 2 and x remain. As the last word it is dropped
    // alone.
    const std::pair<Args, Args> cases[] = {
        {{}, {}},
        {{"--view", "2"}, {}},
        {{"a", "--view"}, {"a"}},
        {{"--view", "--view", "2", "x"}, {"2", "x"}},
        {{"--slow", "list", "--no-anim", "/tmp"}, {"list", "/tmp"}},
        {{"list", "--view", "3", "/tmp"}, {"list", "/tmp"}},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(launchStripFlags(in), out);
    EXPECT_EQ(launchDropProcessSerial({"-psn_0_1234", "a", "-psn_"}), Args{"a"});
}

TEST(Launch, FolderPaths)
{
    TestTree tree;
    tree.write("docs/file.txt", "x");
    ::chdir(tree.path("docs").c_str());
    // A file stands for its folder, so the first path gives docs. The ".." is resolved although
    // the folder "missing" does not exist, the result need not exist either, and repeated folders
    // are kept.
    const Args paths = launchFolderPaths({"~/docs/file.txt", "missing/../gone", ".", ".", "~"});
    EXPECT_EQ(paths, (Args{tree.path("docs"), tree.path("docs/gone"), tree.path("docs"), tree.path("docs"),
                           tree.root()}));
}

TEST(Router, CommandWordsAreExact)
{
    EXPECT_FALSE(CLIRouter::run({}));
    EXPECT_FALSE(CLIRouter::run({"LIST"}));
    EXPECT_FALSE(CLIRouter::run({"/some/folder"}));
}

TEST(Router, UsageTextFromTheExecutable)
{
    int status = -1;
    const std::string out = runTolvane({"-h", "more", "args"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, CLIRouter::usageText() + "\n");
    EXPECT_EQ(out.substr(0, out.find('\n')), "tolvane \xE2\x80\x94 native file manager");
    // Twelve line breaks belong to the usage text and one is added after it.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 13);
    EXPECT_EQ(runTolvane({"--slow", "--help"}), out);
}

TEST(Search, OutputLinesAndCount)
{
    TestTree tree;
    tree.write("Notes/alpha-notes.txt", std::string(2048, 'x'));
    tree.write("Notes/deep/NOTES.md", "12");
    tree.write("Notes/other", "");
    int status = -1;
    const std::string out = runTolvane({"search", tree.path("Notes"), "NoTeS"}, &status);
    EXPECT_EQ(status, 0);
    // The searched folder itself is a match and comes first. The folder deep does not match but is
    // still searched, ahead of the files beside it, so NOTES.md precedes alpha-notes.txt.
    EXPECT_EQ(out, "dir   0 B         " + tree.path("Notes") + "\n" + "file  2 B         " +
                       tree.path("Notes/deep/NOTES.md") + "\n" + "file  2.0 KB      " +
                       tree.path("Notes/alpha-notes.txt") + "\n" + "\n3 match(es)\n");
}

TEST(Search, NoMatchAndUsageLines)
{
    TestTree tree;
    tree.mkdir("Empty");
    EXPECT_EQ(runTolvane({"search", "~/Empty", "QueRY"}), "No matches for 'QueRY' in ~/Empty\n");
    EXPECT_EQ(runTolvane({"search", "~/Empty", ""}), "No matches for '' in ~/Empty\n");
    EXPECT_EQ(runTolvane({"search", "~/missing", "x"}), "No matches for 'x' in ~/missing\n");
    EXPECT_EQ(runTolvane({"search", "only-one"}), "Usage: tolvane search <path> <query>\n");
}

TEST(Search, RawBytesIntoAPipe)
{
    TestTree tree;
    const std::string name = "bad\xFF\x1b[2Jname";
    tree.write("d/" + name, "");
    const std::string out = runTolvane({"search", tree.path("d"), "name"});
    EXPECT_NE(out.find(tree.path("d/") + name + "\n"), std::string::npos);
}

TEST(Search, StreamsTheSameBytesAsAWalkOverTheDeepRead)
{
    // Wide and deep enough that the readers run ahead of the printing and the lines go
    // out in several batches; links back up, a link across, and names that are not UTF-8.
    TestTree tree;
    // The moduli 37, 5 and 3 share no factor, so the files spread over 37 * 5 * 3 = 555 folders;
    // items 0 and 555 are the first two to share one.
    for (int i = 0; i < 600; ++i)
        tree.write("T/dir" + std::to_string(i % 37) + "/sub" + std::to_string(i % 5) + "/d" +
                       std::to_string(i % 3) + "/item-" + std::to_string(i) + (i % 2 ? ".txt" : "") +
                       (i % 11 == 0 ? "-\xFF\xFEitem" : ""),
                   std::string(static_cast<std::size_t>(i * 37), 'x'));
    tree.mkdir("T/empty-item-dir");
    tree.mkdir("T/bad-\xC3(-item");
    tree.symlink(tree.path("T"), "T/dir1/sub1/loop-item");
    tree.symlink("../..", "T/dir4/sub4/up-item");
    tree.symlink(tree.path("T/dir2"), "T/dir3/item-link");
    tree.symlink(tree.path("nowhere"), "T/dir5/broken-item");
    const DirNodePtr root = Scanner::scan(tree.path("T"), 64);
    for (const std::string& query : {std::string("item"), std::string("\xFF"), std::string("T")}) {
        std::vector<DirNodePtr> matches;
        // The walk is given a lowered query, whereas the executable gets it as typed: "T" becomes
        // "t" and so also matches the names with "item".
        Filter::walk(root, textLower(query), matches);
        std::string expected;
        for (const DirNodePtr& n : matches)
            expected += std::string(n->isDir ? "dir " : "file") + "  " +
                        textFitColumn(Fmt::human(n->size), 10) + "  " + n->path + "\n";
        expected += "\n" + std::to_string(matches.size()) + " match(es)\n";
        // The expected text holds only with at least one match, since a search without any prints
        // a different line.
        EXPECT_GT(matches.size(), 0u) << query;
        EXPECT_EQ(runTolvane({"search", tree.path("T"), query}), expected) << query;
    }
}

TEST(Search, OnlyAnUnreadableSearchedFolderFails)
{
    // Run in this process, so that a folder can be made unreadable also for root.
    TestTree tree;
    tree.write("top/a-notes.txt", "a");
    tree.write("top/sub/deep-notes.txt", "d");
    const std::string top = tree.path("top");
    struct Case {
        Args args;
        std::string denied;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {{"search", top, "notes"},
         tree.path("top/sub"),
         0,
         "file  1 B         " + top + "/a-notes.txt\n\n1 match(es)\n"},
        {{"search", top, "notes"}, top, 1, "No matches for 'notes' in " + top + "\n"},
        {{"list", top}, top, 1, "Empty or not a directory: " + top + "\n"},
    };
    SysCalls calls = sysCalls();
    calls.opendir = opendirDenying;
    for (const Case& c : cases) {
        deniedFolder() = c.denied;
        // The exit status outlives a run, so without this reset the 1 from the second case would
        // let the third pass even if it set nothing.
        CLIRouter::setExitStatus(0);
        testing::internal::CaptureStdout();
        {
            SysCallsOverride deny(calls);
            EXPECT_TRUE(CLIRouter::run(c.args));
        }
        // Output still held back must be written before the capture ends, or it would be missing
        // from the comparison.
        cliFlush();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.denied;
        EXPECT_EQ(CLIRouter::exitStatus(), c.status) << c.denied;
    }
    // Keeps the failure of the last case from reaching code that runs later in this process.
    CLIRouter::setExitStatus(0);
}
