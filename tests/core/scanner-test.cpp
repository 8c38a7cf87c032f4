/*
 * Tests how folders are read into trees of DirNode, how the children are ordered and how a filter
 * collects matches from such a tree. The scanner tests build real files and check the nodes, above
 * all childrenLoaded, which tells a folder that was read from one that was not. The sorting tests
 * mostly use nodes made in memory and change the shared settings, because the sort takes its rules
 * from there. A scan also stamps its children with a code for the order in use, and sortedChildren
 * relies on it to skip needless sorting.
 */
#include "tolvane/core/scanner.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/sys-calls.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

std::vector<std::string> names(const std::vector<DirNodePtr>& nodes)
{
    std::vector<std::string> out;
    for (const DirNodePtr& n : nodes)
        out.push_back(n->name);
    return out;
}

// Looks only at direct children and returns null when the name is absent, so callers assert the
// result before they use it where a missing node is a plausible failure.
DirNodePtr child(const DirNodePtr& parent, const std::string& name)
{
    for (const DirNodePtr& c : parent->children)
        if (c->name == name)
            return c;
    return nullptr;
}

} // namespace

TEST(Scanner, UnreadablePathsGiveANodeWithoutChildren)
{
    TestTree tree;
    tree.write("plain.txt", "x");
    // A failed read still gives a folder node, even for a plain file or an empty path. Only
    // childrenLoaded being false tells it from a folder that was read and found empty.
    for (const std::string& path : {tree.path("missing"), tree.path("plain.txt"), std::string()}) {
        const DirNodePtr node = Scanner::scan(path, 1);
        EXPECT_TRUE(node->isDir);
        EXPECT_TRUE(node->children.empty());
        EXPECT_FALSE(node->childrenLoaded) << path;
    }
    EXPECT_EQ(Scanner::scan(tree.path("missing"), 1)->name, "missing");
    EXPECT_EQ(Scanner::scan("", 1)->name, "");
    EXPECT_EQ(Scanner::scan("/", 0)->name, "/");
    // A depth of 0 reads nothing, so even a readable folder stays unloaded.
    EXPECT_FALSE(Scanner::scan(tree.root(), 0)->childrenLoaded);
}

TEST(Scanner, HiddenNamesFollowTheSetting)
{
    TestTree tree;
    tree.write("dir/.hidden", "");
    tree.write("dir/shown", "");
    EXPECT_EQ(names(Scanner::scan(tree.path("dir"), 1)->children), std::vector<std::string>{"shown"});
    // The setting is looked up at scan time: the same folder scanned again now includes the hidden
    // name.
    Settings::change([](TolvaneSettings& s) { s.showHidden = true; });
    EXPECT_EQ(names(Scanner::scan(tree.path("dir"), 1)->children),
              (std::vector<std::string>{".hidden", "shown"}));
}

TEST(Scanner, ChildPathsKeepTheGivenSpelling)
{
    TestTree tree;
    tree.write("dir/a", "");
    const DirNodePtr node = Scanner::scan(tree.path("dir") + "/", 1);
    EXPECT_EQ(node->name, "dir");
    ASSERT_EQ(node->children.size(), 1u);
    // The name drops the trailing slash but the path keeps it, and the separator is still added,
    // which gives two slashes before "a".
    EXPECT_EQ(node->children[0]->path, tree.path("dir") + "//a");
    const DirNodePtr root = Scanner::scan("/", 1);
    ASSERT_FALSE(root->children.empty());
    // The root is the exception: its own slash serves as the separator. Searching backwards from
    // position 0 can match only at the start, so this checks that the path does not begin with two
    // slashes.
    EXPECT_EQ(root->children[0]->path.rfind("//", 0), std::string::npos);
    EXPECT_EQ(root->children[0]->path.front(), '/');
}

TEST(Scanner, NodeKindsSizesAndLinks)
{
    TestTree tree;
    tree.write("d/notes", "12345");
    tree.write("d/archive.tar.gz", "1");
    tree.write("d/photo.jpeg", "12");
    tree.mkdir("d/sub");
    tree.symlink(tree.path("d/sub"), "d/to-dir");
    tree.symlink(tree.path("d/notes"), "d/to-file");
    tree.symlink(tree.path("d/nowhere"), "d/broken");
    const DirNodePtr d = Scanner::scan(tree.path("d"), 1);
    struct Expect {
        const char* name;
        bool isDir;
        std::int64_t size;
        const char* kind;
        bool hasDate;
        bool loaded;
    };
    // Size and date of a link come from its target, so to-file has 5 bytes and broken has 0 and no
    // date, but the kind is Link in each case. Files count as loaded because they have no children
    // to read; folders one level down do not, as the scan has depth 1. Only the last extension
    // names the kind, so archive.tar.gz is a GZ file.
    const Expect expected[] = {
        {"notes", false, 5, "Document", true, true},
        {"archive.tar.gz", false, 1, "GZ file", true, true},
        {"photo.jpeg", false, 2, "JPEG file", true, true},
        {"sub", true, 0, "Folder", true, false},
        {"to-dir", true, 0, "Link", true, false},
        {"to-file", false, 5, "Link", true, true},
        {"broken", false, 0, "Link", false, true},
    };
    for (const Expect& e : expected) {
        const DirNodePtr n = child(d, e.name);
        ASSERT_TRUE(n) << e.name;
        EXPECT_EQ(n->isDir, e.isDir) << e.name;
        EXPECT_EQ(n->size, e.size) << e.name;
        EXPECT_EQ(n->kind, e.kind) << e.name;
        EXPECT_EQ(n->dateModified.has_value(), e.hasDate) << e.name;
        EXPECT_EQ(n->childrenLoaded, e.loaded) << e.name;
        EXPECT_EQ(n->path, tree.path("d/") + e.name);
    }
}

TEST(Scanner, NamesThatAreNotUtf8StillScanAndMatch)
{
    TestTree tree;
    // The byte E9 would open a three-byte sequence in UTF-8, but a plain hyphen follows, so the
    // name cannot be decoded. It must still come through byte for byte.
    const std::string bad = "caf\xE9-menu"; // Latin-1 é
    tree.write("d/" + bad, "abc");
    const DirNodePtr d = Scanner::scan(tree.path("d"), 1);
    ASSERT_EQ(d->children.size(), 1u);
    EXPECT_EQ(d->children[0]->name, bad);
    EXPECT_EQ(d->children[0]->size, 3);
    std::vector<DirNodePtr> found;
    Filter::walk(d, "menu", found);
    EXPECT_EQ(found.size(), 1u);
}

TEST(Scanner, DeepReadMarksLevelsAndStopsAtLoops)
{
    TestTree tree;
    tree.write("top/a/b/c.txt", "");
    tree.symlink(tree.path("top"), "top/a/up");     // back to an ancestor
    tree.symlink(tree.path("top"), "top/a/up2");    // a second one: 2^depth reads without the guard
    tree.symlink(tree.path("top/a/b"), "top/side"); // not an ancestor: read as usual
    const DirNodePtr top = Scanner::scan(tree.path("top"), 64);
    const DirNodePtr a = child(top, "a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->childrenLoaded);
    for (const char* loop : {"up", "up2"}) {
        const DirNodePtr n = child(a, loop);
        ASSERT_TRUE(n);
        EXPECT_TRUE(n->isDir);
        // A link back to an ancestor is marked as loaded with no children, so it looks like an
        // empty folder that was read and not like one still to be read.
        EXPECT_TRUE(n->childrenLoaded);
        EXPECT_TRUE(n->children.empty());
    }
    const DirNodePtr side = child(top, "side");
    ASSERT_TRUE(side);
    EXPECT_EQ(names(side->children), std::vector<std::string>{"c.txt"});

    // Two levels: the second level is loaded, the third is not.
    const DirNodePtr shallow = Scanner::scan(tree.path("top"), 2);
    // The two levels are the children of top and those of a. The node b is among the latter, so it
    // exists, but its own content was not read.
    const DirNodePtr b = child(child(shallow, "a"), "b");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->childrenLoaded);
}

TEST(Scanner, UnreadableFolderInsideADeepRead)
{
    TestTree tree;
    tree.write("top/locked/secret", "");
    tree.write("top/open/file", "");
    deniedFolder() = tree.path("top/locked");
    SysCalls calls = sysCalls();
    calls.opendir = opendirDenying;
    // The override stays in force until the end of the test, so it also covers the direct scan in
    // the last line.
    SysCallsOverride deny(calls);
    const DirNodePtr top = Scanner::scan(tree.path("top"), 3);
    const DirNodePtr locked = child(top, "locked");
    ASSERT_TRUE(locked);
    // Below the top of a deep read, a folder that cannot be opened counts as loaded and empty. The
    // same folder scanned directly, as in the last check, is reported as not loaded.
    EXPECT_TRUE(locked->childrenLoaded);
    EXPECT_TRUE(locked->children.empty());
    EXPECT_EQ(child(top, "open")->children.size(), 1u);
    EXPECT_FALSE(Scanner::scan(tree.path("top/locked"), 1)->childrenLoaded);
}

TEST(Scanner, ExtKind)
{
    EXPECT_EQ(NodeMetadata::extKind("Makefile"), "Document");
    EXPECT_EQ(NodeMetadata::extKind("a.b.pdf"), "PDF file");
    EXPECT_EQ(NodeMetadata::extKind("x.tXt"), "TXT file");
}

namespace {

DirNodePtr node(const std::string& name, bool isDir, std::int64_t size, std::optional<std::int64_t> date,
                const std::string& kind = "")
{
    // The path is made up and nothing is read from disk, so sizes, dates and kinds can be chosen
    // freely.
    return DirNode::make(name, "/t/" + name, isDir, size, date, kind);
}

} // namespace

TEST(SortNodes, RulesPerSetting)
{
    TestTree tree;
    const std::vector<DirNodePtr> nodes = {
        node("b10.txt", false, 30, 300, "TXT file"),   node("B2.txt", false, 10, std::nullopt, "TXT file"),
        node("docs", true, 0, 200, "Folder"),          node("a.pdf", false, 20, 100, "PDF file"),
        node("Zeta", true, 0, std::nullopt, "Folder"),
    };
    struct Case {
        const char* sortBy;
        bool ascending;
        bool foldersFirst;
        std::vector<std::string> order;
    };
    // Names compare without regard to case and with digits as numbers, so B2 comes before b10.
    // With foldersFirst the folders stay in front in either direction and only the order within
    // the groups turns: descending names give Zeta, docs and then b10, B2, a.pdf. For descending
    // dates the order is 300, 200, 100, followed by the two nodes without a date.
    const std::vector<Case> cases = {
        {"name", true, true, {"docs", "Zeta", "a.pdf", "B2.txt", "b10.txt"}},
        {"name", false, true, {"Zeta", "docs", "b10.txt", "B2.txt", "a.pdf"}},
        {"name", true, false, {"a.pdf", "B2.txt", "b10.txt", "docs", "Zeta"}},
        // Absent dates are the most distant past.
        {"date", true, false, {"B2.txt", "Zeta", "a.pdf", "docs", "b10.txt"}},
        {"date", false, false, {"b10.txt", "docs", "a.pdf", "B2.txt", "Zeta"}},
        // Folders count 0; equal keys fall back to the name, ascending, whatever the direction.
        {"size", false, false, {"b10.txt", "a.pdf", "B2.txt", "docs", "Zeta"}},
        {"size", false, true, {"docs", "Zeta", "b10.txt", "a.pdf", "B2.txt"}},
        {"kind", true, false, {"docs", "Zeta", "a.pdf", "B2.txt", "b10.txt"}},
        {"kind", false, false, {"B2.txt", "b10.txt", "a.pdf", "docs", "Zeta"}},
        // An unknown key sorts by name.
        {"colour", true, false, {"a.pdf", "B2.txt", "b10.txt", "docs", "Zeta"}},
    };
    for (const Case& c : cases) {
        Settings::change([&](TolvaneSettings& s) {
            s.sortBy = c.sortBy;
            s.ascending = c.ascending;
            s.foldersFirst = c.foldersFirst;
        });
        EXPECT_EQ(names(sortNodes(nodes, false)), c.order)
            << c.sortBy << " ascending=" << c.ascending << " foldersFirst=" << c.foldersFirst;
    }
    EXPECT_EQ(names(nodes)[0], "b10.txt"); // the input list is left alone
}

TEST(SortNodes, ComputerRootBySizeStable)
{
    const std::vector<DirNodePtr> nodes = {
        node("Home", true, 0, std::nullopt), node("A", true, 50, std::nullopt),
        node("B", true, 90, std::nullopt), node("C", true, 50, std::nullopt)};
    // In this mode the sizes of folders do count, largest first: 90, 50, 50, 0. A and C tie and
    // keep their order from the input.
    EXPECT_EQ(names(sortNodes(nodes, true)), (std::vector<std::string>{"B", "A", "C", "Home"}));
}

TEST(SortNodes, ScannedChildrenAreSortedAgainOnlyUnderAnotherOrder)
{
    TestTree tree;
    tree.write("b.txt", "");
    tree.write("A.txt", "");
    tree.mkdir("c");
    const DirNodePtr scanned = Scanner::scan(tree.root(), 1);
    EXPECT_EQ(scanned->childrenOrder, sortOrderCode(*Settings::current()));
    EXPECT_EQ(names(sortedChildren(*scanned)), (std::vector<std::string>{"c", "A.txt", "b.txt"}));

    // The stamp is trusted as it stands: children in another order under the current code
    // come back unchanged, and without a code they are sorted.
    DirNode marked("m", tree.root(), true, 0);
    // The scan gave c, A.txt, b.txt, so these indexes pick b.txt and then c, which is the wrong
    // way round under the current settings. Only a sort could put the folder first.
    marked.children = {scanned->children[2], scanned->children[0]};
    marked.childrenOrder = scanned->childrenOrder;
    EXPECT_EQ(names(sortedChildren(marked)), (std::vector<std::string>{"b.txt", "c"}));
    marked.childrenOrder = 0;
    EXPECT_EQ(names(sortedChildren(marked)), (std::vector<std::string>{"c", "b.txt"}));

    // Only what decides the order changes the code.
    Settings::change([](TolvaneSettings& s) { s.showRecent = !s.showRecent; });
    EXPECT_EQ(sortOrderCode(*Settings::current()), scanned->childrenOrder);
    Settings::change([](TolvaneSettings& s) { s.ascending = false; });
    EXPECT_NE(sortOrderCode(*Settings::current()), scanned->childrenOrder);
    // The stamp no longer fits the settings, so the children are sorted anew: the folder stays in
    // front and the files are reversed.
    EXPECT_EQ(names(sortedChildren(*scanned)), (std::vector<std::string>{"c", "b.txt", "A.txt"}));
}

TEST(Filter, WalkIsPreOrderAndCaseBlind)
{
    TestTree tree;
    tree.write("Photos/photo-1.JPG", "");
    tree.write("Photos/nested/PHOTO-2.jpg", "");
    tree.write("Photos/other.txt", "");
    const DirNodePtr root = Scanner::scan(tree.path("Photos"), 64);
    std::vector<DirNodePtr> found;
    Filter::walk(root, "photo", found);
    // Folders come before files, so the walk enters nested, which itself does not match, and finds
    // PHOTO-2.jpg before it reaches photo-1.JPG. The starting folder is tested too.
    EXPECT_EQ(names(found), (std::vector<std::string>{"Photos", "PHOTO-2.jpg", "photo-1.JPG"}));
    // Emptied so that the next check sees only what the second walk adds; an empty query must
    // match nothing, not everything.
    found.clear();
    Filter::walk(root, "", found);
    EXPECT_TRUE(found.empty());
}
