/*
 * Checks reading and editing of the sidebar's text file, always against a real file in a temporary
 * home folder. Each TestTree gives a fresh home, so a test starts without a file, and the first
 * read creates the default one. Edits read the stored list, change it and write it back; the tests
 * then look at the parsed result or at the raw bytes, the latter to prove that a refused edit left
 * the file alone.
 */
#include "tolvane/shell/sidebar-file.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

namespace {

// Compared byte for byte, so spaces, trailing commas and the UTF-8 dash in the first line all
// count.
const char* const kDefaultFile =
    "# Tolvane sidebar \xE2\x80\x94 top section. Edit here or right-click sidebar rows / folders.\n"
    "title = \"Favorites\"\n"
    "paths = [\n"
    "  \"~\",\n"
    "  \"~/Desktop\",\n"
    "  \"~/Documents\",\n"
    "  \"~/Downloads\",\n"
    "]\n";

TEST(SidebarFile, FirstReadWritesTheDefaultFile)
{
    TestTree tree;
    ASSERT_EQ(tree.read(".tolvane/sidebar.toml"), "<missing>");
    const SidebarFile file = sidebarRead();
    EXPECT_EQ(file.title, "Favorites");
    EXPECT_EQ(file.paths, (std::vector<std::string>{"~", "~/Desktop", "~/Documents", "~/Downloads"}));
    EXPECT_EQ(tree.read(".tolvane/sidebar.toml"), kDefaultFile);
}

TEST(SidebarFile, PathComesFromTheEnvironmentOrTheHomeFolder)
{
    TestTree tree;
    EXPECT_EQ(sidebarFilePath(), tree.path(".tolvane/sidebar.toml"));
    ::unsetenv("TOLVANE_SIDEBAR");
    // Without the variable the path is built from the home folder, which is the root of the tree.
    EXPECT_EQ(sidebarFilePath(), tree.root() + "/.tolvane/sidebar.toml");
    ::setenv("TOLVANE_SIDEBAR", "relative/side.toml", 1);
    // A relative value is returned as it is, not made absolute.
    EXPECT_EQ(sidebarFilePath(), "relative/side.toml");
}

TEST(SidebarFile, ReaderTakesQuotedTextsAndSkipsTheRest)
{
    struct Case {
        const char* text;
        const char* title;
        std::vector<std::string> paths;
    };
    // An unquoted title is ignored and the default stays, while of two quoted titles the later one
    // wins. On a title line only the first quoted text counts. Elsewhere each quoted text is a
    // path, even outside the brackets: "/b" junk "/c" gives both. Lines starting with # are
    // skipped, a carriage return does no harm, and a quote left open runs to the end of its line.
    const Case cases[] = {
        {"paths = [\"/tmp\", \"/var\"]\n", "Favorites", {"/tmp", "/var"}},
        {"title = Mine\npaths = [\n  \"/a\",\n]\n", "Favorites", {"/a"}},
        {"  title = \"Work\" # \"ignored\"\n# \"/commented\"\n\"/b\" junk \"/c\"\n", "Work", {"/b", "/c"}},
        {"title = \"A\"\ntitle = \"B\"\n", "B", {}},
        {"title = \"CR\"\r\npaths = [\r\n  \"/d\",\r\n]\r\n", "CR", {"/d"}},
        {"\t\"/open ended\n", "Favorites", {"/open ended"}},
        {"", "Favorites", {}},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so no file is carried over from the one before.
        TestTree tree;
        tree.write(".tolvane/sidebar.toml", c.text);
        const SidebarFile file = sidebarRead();
        EXPECT_EQ(file.title, c.title) << c.text;
        EXPECT_EQ(file.paths, c.paths) << c.text;
    }
}

TEST(SidebarFile, UnreadableFileReadsAsEmpty)
{
    TestTree tree;
    tree.mkdir(".tolvane/sidebar.toml"); // a folder where the file should be
    const SidebarFile file = sidebarRead();
    EXPECT_EQ(file.title, "Favorites");
    // Empty and not the four default paths, which are only for a file that does not exist.
    EXPECT_TRUE(file.paths.empty());
}

TEST(SidebarFile, AddStoresPathsBelowHomeWithTilde)
{
    TestTree tree;
    sidebarWrite("Mine", {"/tmp"});
    EXPECT_TRUE(sidebarAdd(tree.path("Projects")));
    const std::string once = tree.read(".tolvane/sidebar.toml");
    EXPECT_NE(once.find("  \"~/Projects\",\n"), std::string::npos);
    EXPECT_FALSE(sidebarAdd(tree.path("Projects")));
    EXPECT_EQ(tree.read(".tolvane/sidebar.toml"), once);

    // The home folder itself is stored with its full path; only folders below it get the tilde.
    EXPECT_TRUE(sidebarAdd(tree.root()));
    EXPECT_TRUE(sidebarAdd("/opt/x"));
    EXPECT_FALSE(sidebarAdd("/tmp"));
    const SidebarFile file = sidebarRead();
    EXPECT_EQ(file.title, "Mine");
    EXPECT_EQ(file.paths, (std::vector<std::string>{"/tmp", "~/Projects", tree.root(), "/opt/x"}));
}

TEST(SidebarFile, AddRecognizesAStoredTilde)
{
    TestTree tree;
    // Called for its side effect.
    sidebarRead(); // the default file, which holds "~"
    EXPECT_FALSE(sidebarAdd(tree.root()));
    // Stored as "~/Desktop", so the tilde has to be expanded before the two are compared.
    EXPECT_FALSE(sidebarAdd(tree.path("Desktop")));
}

TEST(SidebarFile, RemoveTakesEveryEntryOfThePath)
{
    TestTree tree;
    // The first and last entry are one folder in two spellings, and both must go.
    sidebarWrite("T", {"~/a", "/b", tree.path("a")});
    EXPECT_TRUE(sidebarRemove(tree.path("a")));
    EXPECT_EQ(sidebarRead().paths, (std::vector<std::string>{"/b"}));

    const std::string before = tree.read(".tolvane/sidebar.toml");
    EXPECT_FALSE(sidebarRemove("/nowhere"));
    EXPECT_EQ(tree.read(".tolvane/sidebar.toml"), before);
}

TEST(SidebarFile, ShiftSwapsWithinTheList)
{
    TestTree tree;
    sidebarWrite("T", {"/a", "/b", "/c"});
    // The first entry cannot go up, the last cannot go down, and an unknown path moves nothing;
    // none of them wraps around.
    sidebarShift("/a", -1);
    sidebarShift("/c", 1);
    sidebarShift("/missing", 1);
    EXPECT_EQ(sidebarRead().paths, (std::vector<std::string>{"/a", "/b", "/c"}));
    sidebarShift("/a", 1);
    EXPECT_EQ(sidebarRead().paths, (std::vector<std::string>{"/b", "/a", "/c"}));
    sidebarShift("/c", -1);
    EXPECT_EQ(sidebarRead().paths, (std::vector<std::string>{"/b", "/c", "/a"}));
}

TEST(SidebarFile, QuotesAndLineBreaksCannotAddLines)
{
    TestTree tree;
    sidebarWrite("My \"best\"\nfolders", {"/x\n\"/etc\"", "/y"});
    const std::string text = tree.read(".tolvane/sidebar.toml");
    // Comment, title, opening bracket, two paths and closing bracket make six lines. A line break
    // let through from the input would make it more.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    const SidebarFile file = sidebarRead();
    EXPECT_EQ(file.title, "My 'best' folders");
    EXPECT_EQ(file.paths, (std::vector<std::string>{"/x '/etc'", "/y"}));

    // Adding such a path is refused rather than stored as another path.
    EXPECT_FALSE(sidebarAdd(tree.mkdir("say \"hi\"")));
    EXPECT_FALSE(sidebarAdd(tree.mkdir("two\nlines")));
    EXPECT_EQ(tree.read(".tolvane/sidebar.toml"), text);
}

} // namespace
