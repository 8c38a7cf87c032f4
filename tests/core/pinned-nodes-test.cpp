/*
 * Checks how pinned sections and recent folders become tree nodes with hues, and how the list of
 * recents is kept on disk. Each test makes a TestTree, puts files under its .tolvane folder, calls
 * the code and compares the results or the file text. The palette feeds the choice of hues;
 * pinnedNodes() then joins pinned.toml, recents.txt and the current settings into header nodes and
 * fills the registry that pinnedHueRegistry() returns. A file has to be written before the call
 * that reads it.
 */
#include "tolvane/core/pinned-hues.h"
#include "tolvane/core/pinned-nodes.h"
#include "tolvane/core/recents.h"

#include "tests/support/test-tree.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/sys-calls.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

PinnedSec sec(const std::string& title, std::optional<double> color = std::nullopt)
{
    return PinnedSec{title, {}, color};
}

} // namespace

TEST(PinnedPalette, MissingFileIsWrittenWithTheDefaults)
{
    TestTree tree;
    const std::vector<PaletteEntry> palette = pinnedPalette();
    // The order matters as much as the values: sections take hues from the front, and a hashed
    // title picks an index modulo the eight entries.
    const std::vector<PaletteEntry> expected = {{"Blue", 0.58},   {"Orange", 0.08}, {"Green", 0.33},
                                                {"Purple", 0.75}, {"Pink", 0.93},   {"Teal", 0.5},
                                                {"Yellow", 0.14}, {"Red", 0.0}};
    EXPECT_EQ(palette, expected);
    const std::string text = tree.read(".tolvane/palette.toml");
    EXPECT_TRUE(text.starts_with("# Tolvane section colors: Name = hue (0 red \xE2\x80\xA6 0.33 green"));
    EXPECT_TRUE(text.ends_with("\nYellow = 0.14\nRed = 0.0\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
}

TEST(PinnedPalette, ParsesLinesStrictly)
{
    TestTree tree;
    tree.write(".tolvane/palette.toml", "# comment = 0.1\n"
                                        "  Warm = 0.05  \n"
                                        "Tagged = 0.2 # note\n"
                                        "NoEquals 0.3\n"
                                        "Low = -0.5\n"
                                        "High=1.5\n"
                                        "Word = blue\n"
                                        "Empty =\n"
                                        " = 0.4\n"
                                        "Warm = 0.06\n");
    // A value must be a number to its end, so the trailing note drops Tagged. There is no range
    // check (-0.5 and 1.5 stay), an empty name is accepted, and a repeated name gives a second
    // entry instead of replacing the first.
    const std::vector<PaletteEntry> expected = {
        {"Warm", 0.05}, {"Low", -0.5}, {"High", 1.5}, {"", 0.4}, {"Warm", 0.06}};
    EXPECT_EQ(pinnedPalette(), expected);

    tree.write(".tolvane/palette.toml", "# nothing usable\nName = x\n");
    // A file that exists without one usable line gives Blue alone, not the eight defaults. Any
    // hash modulo 1 is 0, so every title without its own color then gets 0.58.
    EXPECT_EQ(pinnedPalette(), (std::vector<PaletteEntry>{{"Blue", 0.58}}));
    EXPECT_EQ(pinnedHue("anything", std::nullopt), 0.58);
}

TEST(PinnedHues, AssignsPaletteHuesThenHashes)
{
    TestTree tree;
    auto hues = pinnedAssignHues({sec("A"), sec("B"), sec("C")});
    EXPECT_EQ(hues, (std::map<std::string, double>{{"A", 0.58}, {"B", 0.08}, {"C", 0.33}}));

    // An explicit colour claims its hue before anyone else picks.
    hues = pinnedAssignHues({sec("A"), sec("B"), sec("C", 0.08)});
    // C holds 0.08, so A takes 0.58 and B moves on to the next free hue, 0.33.
    EXPECT_EQ(hues, (std::map<std::string, double>{{"A", 0.58}, {"B", 0.33}, {"C", 0.08}}));

    std::vector<PinnedSec> nine;
    for (const char* title : {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "ninth"})
        nine.push_back(sec(title));
    // s1 to s8 use up the palette in order, ending with Red at 0.0. The ninth finds no free hue
    // and shares the one its title hashes to.
    hues = pinnedAssignHues(nine);
    EXPECT_EQ(hues["s8"], 0.0);
    EXPECT_EQ(hues["ninth"], pinnedHue("ninth", std::nullopt));

    // A title used twice maps by its last section; each used up a hue.
    hues = pinnedAssignHues({sec("X"), sec("X"), sec("Y")});
    // The first X takes 0.58, the second takes 0.08 and overwrites the map entry, and Y gets the
    // third hue.
    EXPECT_EQ(hues, (std::map<std::string, double>{{"X", 0.08}, {"Y", 0.33}}));
}

TEST(PinnedHues, HashRunsOverUnicodeScalars)
{
    TestTree tree;
    // The default hues in file order. Modulo 8 keeps the low three bits of the hash: 0xE40C292C
    // gives index 4 (0.93), 0xC0724A58 index 0 (0.58) and 0x76C322D3 index 3 (0.75).
    const std::vector<double> palette = {0.58, 0.08, 0.33, 0.75, 0.93, 0.5, 0.14, 0.0};
    // FNV-1a of "a": (2166136261 ^ 0x61) * 16777619 mod 2^32 = 0xE40C292C.
    EXPECT_EQ(pinnedHue("a", std::nullopt), palette[0xE40C292Cu % 8]);
    EXPECT_EQ(pinnedHue("a", 0.42), 0.42);
    // Scalars are XORed whole: neither the UTF-8 bytes nor UTF-16 units give these hashes.
    // "Музыка" hashes to 0xC0724A58 (bytes would pick index 2); "🎵 Music" outside the
    // basic plane to 0x76C322D3 (bytes: 2, UTF-16 units: 5).
    EXPECT_EQ(pinnedHue("\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0", std::nullopt),
              palette[0xC0724A58u % 8]);
    EXPECT_EQ(pinnedHue("\xF0\x9F\x8E\xB5 Music", std::nullopt), palette[0x76C322D3u % 8]);
    // If entries 3 and 2 were equal, a hash over the bytes would pass the check above as well.
    EXPECT_NE(palette[0x76C322D3u % 8], palette[2]);
}

TEST(PinnedNodes, SectionsWithExistingFoldersAndRecents)
{
    TestTree tree;
    tree.mkdir("music");
    tree.write("notes.txt", "x");
    const std::string gone = tree.path("gone");
    tree.write(".tolvane/pinned.toml",
               "[[section]]\ntitle = \"Work\"\npaths = [\"~/music\", \"~/notes.txt\", \"" + gone +
                   "\"]\n"
                   "[[section]]\ntitle = \"\"\npaths = [\"~/music\"]\n"
                   "[[section]]\ntitle = \"Gone\"\ncolor = 0.2\npaths = [\"" +
                   gone + "\"]\n");
    const auto sections = pinnedLoad();
    // The untitled section is dropped although its folder exists, while Gone stays with no items:
    // a missing path removes the item, not its section.
    ASSERT_EQ(sections.size(), 2u);
    ASSERT_EQ(sections[0]->items.size(), 2u);
    EXPECT_EQ(sections[0]->items[0]->name, "music");
    EXPECT_EQ(sections[0]->items[0]->path, tree.path("music"));
    EXPECT_EQ(sections[0]->items[1]->name, "notes.txt");
    EXPECT_TRUE(sections[1]->items.empty());

    tree.write(".tolvane/recents.txt", tree.path("music") + "\n\n" + gone + "\n" + tree.root());
    const auto nodes = pinnedNodes();
    ASSERT_EQ(nodes.size(), 3u);
    const DirNodePtr& work = nodes[0];
    EXPECT_EQ(work->name, "Work");
    EXPECT_EQ(work->path, "pinned://Work");
    EXPECT_TRUE(work->isSectionHeader);
    EXPECT_TRUE(work->childrenLoaded);
    EXPECT_FALSE(work->isDir);
    // Work took Blue; the untitled section, left out of the nodes, used up Orange.
    EXPECT_EQ(work->hue, 0.58);
    ASSERT_EQ(work->children.size(), 2u);
    EXPECT_EQ(work->children[0]->path, tree.path("music"));
    EXPECT_EQ(work->children[0]->kind, "Folder");
    EXPECT_TRUE(work->children[0]->isPinned);
    EXPECT_TRUE(work->children[0]->isDir);
    // The header counts as loaded because its children are already in hand; a pinned folder's own
    // contents have yet to be read.
    EXPECT_FALSE(work->children[0]->childrenLoaded);
    EXPECT_EQ(work->children[0]->hue, 0.58);
    EXPECT_EQ(nodes[1]->hue, 0.2);
    EXPECT_TRUE(nodes[1]->children.empty());

    const DirNodePtr& recent = nodes[2];
    EXPECT_EQ(recent->name, "Recent");
    EXPECT_EQ(recent->path, "pinned://Recent");
    // Of the four lines, the blank one and the missing path are skipped, which leaves music and
    // the root. The last line counts without a line feed.
    ASSERT_EQ(recent->children.size(), 2u);
    EXPECT_EQ(recent->children[1]->path, tree.root());
    EXPECT_EQ(pinnedHueRegistry(),
              (std::map<std::string, double>{
                  {"Work", 0.58}, {"Gone", 0.2}, {"Recent", pinnedHue("Recent", std::nullopt)}}));
}

TEST(PinnedNodes, RecentHeaderFollowsTheSettings)
{
    TestTree tree;
    tree.write(".tolvane/settings.toml", "recent_title = \"Lately\"\n");
    tree.write(".tolvane/recents.txt", tree.root());
    auto nodes = pinnedNodes();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->name, "Lately");
    // The configured title changes the name and the hashed hue, but the path stays fixed, so it
    // identifies the header under any title.
    EXPECT_EQ(nodes[0]->path, "pinned://Recent");
    EXPECT_EQ(nodes[0]->hue, pinnedHue("Lately", std::nullopt));

    Settings::change([](TolvaneSettings& s) { s.showRecent = false; });
    EXPECT_TRUE(pinnedNodes().empty());
    // The registry is rebuilt by each pinnedNodes() call, so the entry for Lately from the first
    // call is gone.
    EXPECT_TRUE(pinnedHueRegistry().empty());
}

TEST(Recents, NoteMovesToFrontAndKeepsTheCount)
{
    TestTree tree;
    const std::string a = tree.mkdir("a"), b = tree.mkdir("b"), c = tree.mkdir("c");
    recentsNote(a);
    recentsNote(b);
    recentsNote(c);
    recentsNote(a);
    EXPECT_EQ(recentsLoad(), (std::vector<std::string>{a, c, b}));
    EXPECT_EQ(tree.read(".tolvane/recents.txt"), a + "\n" + c + "\n" + b);

    recentsNote(tree.path("missing"));
    // A missing path is written to the file and filtered out on loading, so the file can hold more
    // entries than recentsLoad() returns.
    EXPECT_EQ(recentsLoad(), (std::vector<std::string>{a, c, b}));
    EXPECT_EQ(tree.read(".tolvane/recents.txt"), tree.path("missing") + "\n" + a + "\n" + c + "\n" + b);

    // A line feed in a path would split it into two entries.
    const std::string before = tree.read(".tolvane/recents.txt");
    recentsNote(tree.mkdir("two\nlines"));
    EXPECT_EQ(tree.read(".tolvane/recents.txt"), before);

    Settings::change([](TolvaneSettings& s) { s.recentCount = 2; });
    recentsNote(b);
    // Before this note the file holds missing, a, c, b. Moving b to the front and dropping missing
    // leaves b, a, c, and the count of 2 cuts off c.
    EXPECT_EQ(tree.read(".tolvane/recents.txt"), b + "\n" + a) << "missing entries drop out on the next note";

    Settings::change([](TolvaneSettings& s) { s.recentCount = 0; });
    recentsNote(c);
    EXPECT_EQ(tree.read(".tolvane/recents.txt"), "");

    tree.write(".tolvane/recents.txt", a);
    recentsClear();
    EXPECT_EQ(tree.read(".tolvane/recents.txt"), "");
}

TEST(Recents, FailedWriteLeavesTheOldList)
{
    TestTree tree;
    const std::string a = tree.mkdir("a");
    tree.write(".tolvane/recents.txt", a);
    SysCalls calls = sysCalls();
    // The new list takes the place of the old one by a rename, so a failure there must leave the
    // old text whole. The other calls in the copied table stay real.
    calls.rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    {
        SysCallsOverride failing(calls);
        recentsNote(tree.mkdir("b"));
        recentsClear();
    }
    EXPECT_EQ(tree.read(".tolvane/recents.txt"), a);
}
