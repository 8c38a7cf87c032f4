/*
 * Checks the bookkeeping of which folders are open, apart from any widget. One test covers a
 * single chain, where a pick at a level closes, replaces or extends the path; the other covers
 * tabs that each hold a trail of their own, walking one object through opens, selects and closes,
 * so each step there depends on the ones before.
 */
#include "tolvane/peek/peek-trail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The trail code is generic over its item; these two fields are enough for it. isDir defaults to
// true, so {"/a"} is a folder and a file has to say false.
struct Item {
    std::string path;
    bool isDir = true;
};

std::vector<std::string> paths(const std::vector<Item>& items)
{
    std::vector<std::string> out;
    for (const Item& item : items)
        out.push_back(item.path);
    return out;
}

using Paths = std::vector<std::string>;

TEST(PeekTrail, ChainPickClosesReplacesOpensAndIgnores)
{
    const std::vector<Item> threeOpen{{"/a"}, {"/a/b"}, {"/a/b/c"}};
    const struct {
        const char* what;
        // The index the item would take in the chain: level 1 lists the children of chain[0]. With
        // three folders open, 3 is the deepest level shown and 5 is out of reach.
        std::size_t level;
        Item item;
        PeekPick result;
        Paths chain;
    } cases[] = {
        {"the open tile closes its level and the deeper ones", 1, {"/a/b"}, PeekPick::closed, {"/a"}},
        {"a sibling replaces them", 1, {"/a/x"}, PeekPick::opened, {"/a", "/a/x"}},
        {"a folder of the deepest level opens after it",
         3,
         {"/a/b/c/d"},
         PeekPick::opened,
         {"/a", "/a/b", "/a/b/c", "/a/b/c/d"}},
        {"a file changes nothing", 1, {"/a/file", false}, PeekPick::ignored, {"/a", "/a/b", "/a/b/c"}},
        {"a tile of a level no longer shown changes nothing",
         5,
         {"/z"},
         PeekPick::ignored,
         {"/a", "/a/b", "/a/b/c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, because the pick edits the chain in place.
        std::vector<Item> chain = threeOpen;
        EXPECT_EQ(peekChainPick(chain, c.level, c.item), c.result);
        EXPECT_EQ(paths(chain), c.chain);
    }
}

TEST(PeekTrail, TabsOpenAfterTheActiveOneAndCloseKeepingASensibleActive)
{
    // Starts with one tab whose trail is empty, the one named Top here.
    PeekTabsTrail<Item> tabs;
    const auto names = [&] {
        Paths out;
        for (const auto& tab : tabs.tabs)
            out.push_back(tab.empty() ? "Top" : tab.back().path);
        return out;
    };
    EXPECT_TRUE(tabs.open({"B"}));
    tabs.select(0);
    EXPECT_TRUE(tabs.open({"A"})); // a tab opens right after the one it came from
    EXPECT_FALSE(tabs.open({"f", false}));
    tabs.select(1); // A
    EXPECT_TRUE(tabs.open({"C"}));
    EXPECT_EQ(names(), (Paths{"Top", "A", "C", "B"}));
    // Opening also activates the new tab, whose trail is that of the tab it came from plus the new
    // item: A, then C.
    EXPECT_EQ(tabs.active, 2);
    EXPECT_EQ(paths(tabs.shown()), (Paths{"A", "C"}));

    EXPECT_TRUE(tabs.close(3)); // B, while C is active
    EXPECT_EQ(tabs.active, 2);
    EXPECT_TRUE(tabs.close(2)); // the active C: A becomes active
    EXPECT_EQ(tabs.active, 1);
    EXPECT_FALSE(tabs.close(0)); // Top never closes
    // An index past the end is refused and changes nothing.
    EXPECT_FALSE(tabs.select(7));
    EXPECT_EQ(names(), (Paths{"Top", "A"}));
    EXPECT_TRUE(tabs.close(1));
    EXPECT_EQ(tabs.active, 0);
}

} // namespace
