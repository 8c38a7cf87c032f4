#include "tolvane/core/cli-router.h"
#include "tolvane/core/fmt.h"
#include "tolvane/core/launch.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/text.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

using Args = std::vector<std::string>;

TEST(Launch, StripFlags)
{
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
    EXPECT_EQ(out, "dir   0 B         " + tree.path("Notes") + "\n" +
                       "file  2 B         " + tree.path("Notes/deep/NOTES.md") + "\n" +
                       "file  2.0 KB      " + tree.path("Notes/alpha-notes.txt") + "\n" +
                       "\n3 match(es)\n");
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

TEST(Search, SameMatchesAsAWalkOverTheDeepRead)
{
    TestTree tree;
    for (int i = 0; i < 30; ++i)
        tree.write("T/dir" + std::to_string(i % 7) + "/sub" + std::to_string(i % 3) + "/item-" +
                       std::to_string(i) + (i % 2 ? ".txt" : ""),
                   std::string(static_cast<std::size_t>(i * 100), 'x'));
    tree.symlink(tree.path("T"), "T/dir1/sub0/loop-item");
    tree.symlink(tree.path("T/dir2"), "T/dir3/item-link");
    const DirNodePtr root = Scanner::scan(tree.path("T"), 64);
    std::vector<DirNodePtr> matches;
    Filter::walk(root, "item", matches);
    std::string expected;
    for (const DirNodePtr& n : matches)
        expected += std::string(n->isDir ? "dir " : "file") + "  " + textFitColumn(Fmt::human(n->size), 10) +
                    "  " + n->path + "\n";
    expected += "\n" + std::to_string(matches.size()) + " match(es)\n";
    EXPECT_GT(matches.size(), 30u);
    EXPECT_EQ(runTolvane({"search", tree.path("T"), "ITEM"}), expected);
}
