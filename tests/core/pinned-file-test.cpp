/*
 * Tests the favorites kept in .tolvane/pinned.toml, from parsing and writing to edits of paths and
 * sections, failed system calls and parallel edits. The edit functions work on the file itself:
 * they read it, change the sections and write the whole text back. The tests therefore look both
 * at the parsed result and at the raw text, which must stay the same when an edit is refused.
 * TestTree acts as the home folder, so paths below it are stored with a tilde.
 */
#include "tolvane/core/pinned-file.h"

#include "tests/support/test-tree.h"
#include "tolvane/platform/sys-calls.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Deliberately untidy input: blank lines at the top, a comment inside a section, a whole number as
// colour, a list on one line and a key the format does not otherwise use.
const std::string kSample = "\n\n# My favorites\n\n# second line\n\n"
                            "[[section]]\n"
                            "title = \"Work\"\n"
                            "color = 0.58\n"
                            "# a comment inside\n"
                            "paths = [\n"
                            "  \"~/projects\",\n"
                            "  \"/srv/data\",\n"
                            "]\n"
                            "\n"
                            "[[section]]\n"
                            "title = \"Music\"\n"
                            "color = 1\n"
                            "paths = [\"~/a\", \"~/b\"]\n"
                            "icon = \"~/c\"\n";

// The same content after one read and write. The header loses its outer blank lines, the comment
// inside the section is gone, 1 becomes 1.0, each path has its own line, and the value of icon has
// joined the paths.
const std::string kSampleWritten = "# My favorites\n\n# second line\n"
                                   "\n[[section]]\ntitle = \"Work\"\ncolor = 0.58\npaths = [\n"
                                   "  \"~/projects\",\n  \"/srv/data\",\n]\n"
                                   "\n[[section]]\ntitle = \"Music\"\ncolor = 1.0\npaths = [\n"
                                   "  \"~/a\",\n  \"~/b\",\n  \"~/c\",\n]\n";

std::vector<std::string> titles(const PinnedFile& file)
{
    std::vector<std::string> out;
    for (const PinnedSec& sec : file.secs)
        out.push_back(sec.title);
    return out;
}

// Has the variadic signature of open so that it can take its place in SysCalls, and sets errno as
// a real failure would.
int deniedOpen(const char*, int, ...)
{
    errno = EACCES;
    return -1;
}

} // namespace

TEST(PinnedFile, ReadsAndWritesBackTheSections)
{
    TestTree tree;
    tree.write(".tolvane/pinned.toml", kSample);
    const PinnedFile file = pinnedRead();
    EXPECT_EQ(file.header, "# My favorites\n\n# second line\n");
    ASSERT_EQ(file.secs.size(), 2u);
    EXPECT_EQ(file.secs[0], (PinnedSec{"Work", {"~/projects", "/srv/data"}, 0.58}));
    // A one-line list adds all its entries; any other quoted value is taken as a path.
    EXPECT_EQ(file.secs[1], (PinnedSec{"Music", {"~/a", "~/b", "~/c"}, 1.0}));
    pinnedWrite(file.header, file.secs);
    EXPECT_EQ(tree.read(".tolvane/pinned.toml"), kSampleWritten);
    EXPECT_EQ(pinnedRead().secs, file.secs);
}

TEST(PinnedFile, MissingEmptyAndOddFiles)
{
    TestTree tree;
    // The default header is for a file that does not exist. One that exists but is empty gives
    // just a line break, as checked below.
    EXPECT_EQ(pinnedRead().header, "# Tolvane favorites \xE2\x80\x94 edit freely.\n");
    EXPECT_TRUE(pinnedRead().secs.empty());
    EXPECT_EQ(pinnedSectionTitles(), std::vector<std::string>{"Favorites"});

    tree.write(".tolvane/pinned.toml", "");
    EXPECT_EQ(pinnedRead().header, "\n");

    // Values that do not parse leave their field unset: Bare has no quotes, 0.3 is followed by
    // further text, and x is no number. Spaces around the equals sign are optional, so 0.25 is
    // read.
    tree.write(".tolvane/pinned.toml", "[[section]]\ntitle = Bare\ncolor = 0.3 # warm\n"
                                       "[[section]]\ncolor = x\ntitle = \"\"\n"
                                       "[[section]]\ntitle = \"T\"\ncolor=0.25\n");
    const PinnedFile file = pinnedRead();
    ASSERT_EQ(file.secs.size(), 3u);
    EXPECT_EQ(file.secs[0].title, "");
    EXPECT_EQ(file.secs[0].color, std::nullopt);
    EXPECT_EQ(file.secs[1].color, std::nullopt);
    EXPECT_EQ(file.secs[2].color, 0.25);
    // The two sections with empty titles are left out, and Favorites is offered although the file
    // has no such section.
    EXPECT_EQ(pinnedSectionTitles(), (std::vector<std::string>{"T", "Favorites"}));
}

TEST(PinnedFile, QuotesAndLineBreaksCannotCorruptTheFile)
{
    TestTree tree;
    // A path that cannot be stored is refused rather than stored in a changed form.
    EXPECT_FALSE(pinnedAdd(tree.mkdir("say \"hi\""), "Favorites"));
    EXPECT_FALSE(pinnedAdd(tree.mkdir("two\nlines"), "Favorites"));
    // The refused calls did not even create the file.
    EXPECT_EQ(tree.read(".tolvane/pinned.toml"), "<missing>");

    // Unlike a path, a title may be changed to fit: double quotes become single ones and a line
    // break becomes a space.
    EXPECT_TRUE(pinnedAddSection("A \"quoted\"\ntitle"));
    // The raw title still finds the section, so lookups must apply the same change; otherwise this
    // call would start a second section.
    EXPECT_TRUE(pinnedAdd(tree.mkdir("x"), "A \"quoted\"\ntitle"));
    EXPECT_EQ(pinnedSectionTitles(), (std::vector<std::string>{"A 'quoted' title", "Favorites"}));
    pinnedSetColor("A \"quoted\"\ntitle", 0.5);
    PinnedFile file = pinnedRead();
    ASSERT_EQ(file.secs.size(), 1u);
    EXPECT_EQ(file.secs[0], (PinnedSec{"A 'quoted' title", {"~/x"}, 0.5}));

    // Sections built by a caller go through the same rule.
    pinnedWrite(file.header, {PinnedSec{"t\"", {"/ok", "/bad\"path", "/bad\npath"}, std::nullopt}});
    file = pinnedRead();
    ASSERT_EQ(file.secs.size(), 1u);
    // The title is adapted, while the two paths that cannot be stored are left out and the good
    // one stays.
    EXPECT_EQ(file.secs[0], (PinnedSec{"t'", {"/ok"}, std::nullopt}));
}

TEST(PinnedFile, AddStoresUnderHomeWithTildeAndRefusesDuplicates)
{
    TestTree tree;
    const std::string docs = tree.mkdir("docs");
    EXPECT_TRUE(pinnedAdd(docs, "Favorites"));
    // The home folder itself is stored in full; only paths below it get the tilde.
    EXPECT_TRUE(pinnedAdd(tree.root(), "Favorites"));
    EXPECT_TRUE(pinnedAdd("/srv", "Other"));
    EXPECT_TRUE(pinnedAdd("~/written", "Other"));
    PinnedFile file = pinnedRead();
    ASSERT_EQ(file.secs.size(), 2u);
    EXPECT_EQ(file.secs[0], (PinnedSec{"Favorites", {"~/docs", tree.root()}, std::nullopt}));
    EXPECT_EQ(file.secs[1], (PinnedSec{"Other", {"/srv", "~/written"}, std::nullopt}));
    EXPECT_EQ(file.header, "# Tolvane favorites \xE2\x80\x94 edit freely.\n");

    const std::string before = tree.read(".tolvane/pinned.toml");
    // Duplicates are looked for in all sections, with the tilde and the full form counting as the
    // same path. So docs is refused for Other while it sits in Favorites.
    EXPECT_FALSE(pinnedAdd(docs, "Other"));
    EXPECT_FALSE(pinnedAdd("~/docs", "Other"));
    EXPECT_FALSE(pinnedAdd(tree.path("written"), "Favorites"));
    EXPECT_EQ(tree.read(".tolvane/pinned.toml"), before);
    EXPECT_EQ(pinnedSectionOf("~/docs"), "Favorites");
    EXPECT_EQ(pinnedSectionOf(tree.path("written")), "Other");
    EXPECT_EQ(pinnedSectionOf("/nowhere"), std::nullopt);
    // A trailing slash makes another path.
    EXPECT_EQ(pinnedSectionOf(docs + "/"), std::nullopt);
}

TEST(PinnedFile, RemoveAndShift)
{
    TestTree tree;
    tree.write(".tolvane/pinned.toml", "[[section]]\ntitle = \"A\"\npaths = [\"/a\", \"/b\", \"/c\"]\n"
                                       "[[section]]\ntitle = \"B\"\npaths = [\"/b\"]\n");
    const std::string before = tree.read(".tolvane/pinned.toml");
    EXPECT_FALSE(pinnedRemove("/zzz"));
    // A shift past either end is refused as a whole and not cut to fit: the list has indexes 0 to
    // 2, so +5 from 0 does nothing.
    pinnedShift("/a", -1);
    pinnedShift("/c", +1);
    pinnedShift("/zzz", +1);
    pinnedShift("/a", +5);
    // The input has its lists on one line, while a write would spread them over several, so even a
    // rewrite without any change would show up here.
    EXPECT_EQ(tree.read(".tolvane/pinned.toml"), before) << "refused edits must not write";

    // The entry changes places with the one two further on, and the one between stays: /a, /b, /c
    // becomes /c, /b, /a and not /b, /c, /a.
    pinnedShift("/a", +2);
    EXPECT_EQ(pinnedRead().secs[0].paths, (std::vector<std::string>{"/c", "/b", "/a"}));
    // The path stands in both sections and is removed from both.
    EXPECT_TRUE(pinnedRemove("/b"));
    const PinnedFile file = pinnedRead();
    ASSERT_EQ(file.secs.size(), 2u);
    EXPECT_EQ(file.secs[0].paths, (std::vector<std::string>{"/c", "/a"}));
    EXPECT_TRUE(file.secs[1].paths.empty()) << "an emptied section stays";
}

TEST(PinnedFile, SectionOperations)
{
    TestTree tree;
    tree.write(".tolvane/pinned.toml", "[[section]]\ntitle = \"A\"\npaths = [\"/a\"]\n"
                                       "[[section]]\ntitle = \"B\"\ncolor = 0.3\npaths = [\"/b\"]\n"
                                       "[[section]]\ntitle = \"C\"\npaths = [\"/c\"]\n");
    EXPECT_FALSE(pinnedAddSection(""));
    EXPECT_FALSE(pinnedAddSection("B"));
    EXPECT_TRUE(pinnedAddSection("D"));
    EXPECT_EQ(titles(pinnedRead()), (std::vector<std::string>{"A", "B", "C", "D"}));

    // The first two shifts would leave the list and do nothing. The third swaps A with C, as with
    // paths.
    pinnedShiftSection("A", -1);
    pinnedShiftSection("D", +1);
    pinnedShiftSection("A", +2);
    EXPECT_EQ(titles(pinnedRead()), (std::vector<std::string>{"C", "B", "A", "D"}));

    pinnedSetColor("B", std::nullopt);
    pinnedSetColor("A", 0.9);
    pinnedSetColor("missing", 0.1);
    // Index 1 is B and index 2 is A after the swap above.
    EXPECT_EQ(pinnedRead().secs[1].color, std::nullopt);
    EXPECT_EQ(pinnedRead().secs[2].color, 0.9);

    // An empty new title is refused, and an unknown old one has no effect.
    pinnedRenameSection("A", "");
    pinnedRenameSection("missing", "X");
    EXPECT_EQ(titles(pinnedRead()), (std::vector<std::string>{"C", "B", "A", "D"}));
    pinnedRenameSection("D", "E");
    // Renaming onto a taken title merges into the other section's place.
    pinnedRenameSection("C", "A");
    const PinnedFile file = pinnedRead();
    EXPECT_EQ(titles(file), (std::vector<std::string>{"B", "A", "E"}));
    // The paths of C are added after those A already had, and the section C itself is gone.
    EXPECT_EQ(file.secs[1].paths, (std::vector<std::string>{"/a", "/c"}));
}

TEST(PinnedFile, FailedWriteLeavesTheOldFile)
{
    TestTree tree;
    tree.write(".tolvane/pinned.toml", kSampleWritten);
    // Starts from the calls in use and replaces only write, so opening files still works and the
    // failure comes while the new text is being stored.
    SysCalls calls = sysCalls();
    calls.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    {
        // The inner scope ends the override before the file is read back.
        SysCallsOverride full(calls);
        EXPECT_FALSE(pinnedAdd(tree.mkdir("new"), "Work")) << "a favorite that was not saved was not added";
    }
    EXPECT_EQ(tree.read(".tolvane/pinned.toml"), kSampleWritten);
}

TEST(PinnedFile, UnreadableFileIsNotReplaced)
{
    TestTree tree;
    tree.write(".tolvane/pinned.toml", kSampleWritten);
    SysCalls calls = sysCalls();
    calls.open = deniedOpen;
    {
        SysCallsOverride denied(calls);
        // A denied read looks empty here, just like a file that does not exist. The edits below
        // have to tell the two apart, or they would replace the saved sections with a single new
        // one.
        EXPECT_TRUE(pinnedRead().secs.empty());
        EXPECT_FALSE(pinnedAdd(tree.mkdir("new"), "Work"));
        EXPECT_FALSE(pinnedAddSection("New"));
    }
    EXPECT_EQ(tree.read(".tolvane/pinned.toml"), kSampleWritten);
}

TEST(PinnedFile, EditsAtTheSameTimeAllLand)
{
    TestTree tree;
    std::vector<std::string> folders;
    for (int i = 0; i < 16; ++i)
        folders.push_back(tree.mkdir("f" + std::to_string(i)));
    // Every edit holds the file's lock from its read to its rename, across threads as
    // across processes.
    std::vector<std::thread> edits;
    // The reference points into folders, which no longer changes and outlives the threads, as they
    // are joined below.
    for (const std::string& folder : folders)
        edits.emplace_back([&folder] { EXPECT_TRUE(pinnedAdd(folder, "Work")); });
    for (std::thread& edit : edits)
        edit.join();
    const std::vector<PinnedSec> secs = pinnedRead().secs;
    // Two threads that both found no Work section would leave two of them here, and an edit based
    // on an outdated read would cost a path in the count below.
    ASSERT_EQ(secs.size(), 1u);
    EXPECT_EQ(secs[0].paths.size(), folders.size());
}
