/*
 * Follows a card's items on their way to the screen: the title becomes a key, the key finds the
 * settings, and the items are sorted, grouped and laid out as sections. The early tests take each
 * step alone; the last one runs them all through cardSections. Settings come from files, the
 * card's own and the window's, so tests that depend on them create a TestTree first. Expanded
 * groups are remembered in the shared set cardShowAll(), outside any file.
 */
#include "tolvane/views/cards/card-pipeline.h"

#include "tests/support/test-tree.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using Nodes = std::vector<DirNodePtr>;

DirNodePtr node(const std::string& name, bool isDir, std::int64_t size, std::optional<std::int64_t> date,
                const std::string& kind = "Document")
{
    return DirNode::make(name, "/x/" + name, isDir, size, date, kind);
}

std::vector<std::string> namesOf(const Nodes& nodes)
{
    std::vector<std::string> names;
    for (const DirNodePtr& n : nodes)
        names.push_back(n->name);
    return names;
}

// The fixed 2 and "files" are recognisable values: they come back as the card number and the
// family of the finished sections.
CardCtx filesCard(Nodes nodes, const std::string& key = "downloads")
{
    return CardCtx{key, "Downloads", std::move(nodes), 2, "files", true};
}

void writeCard(const TestTree& tree, const std::string& key, const std::string& lines)
{
    tree.write(".tolvane/cards/" + key + ".toml", lines);
}

} // namespace

TEST(CardPipeline, CardKeys)
{
    // Letters are lowercased, and each run of characters that are neither letters, digits nor
    // accents becomes one hyphen, with none at the ends: "  My--Stuff (2024)!  " gives
    // "my-stuff-2024". A title without a single letter or digit gives an empty key. Some literals
    // are split because a hex escape takes in every hex digit after it: the "b" and "e" of "ber"
    // would otherwise become part of the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"Downloads", "downloads"},
        {"Downloads \xC2\xB7 Backup", "downloads-backup"},
        {"  My--Stuff (2024)!  ", "my-stuff-2024"},
        {"\xC3\x9C"
         "ber Gr\xC3\xB6\xC3\x9F"
         "e",
         "\xC3\xBC"
         "ber-gr\xC3\xB6\xC3\x9F"
         "e"}, // Über Größe
        {"Cafe\xCC\x81 \xE6\x97\xA5\xE6\x9C\xAC",
         "cafe\xCC\x81-\xE6\x97\xA5\xE6\x9C\xAC"}, // decomposed é stays
        {"\xD9\xA3 \xE2\x98\x85 x", "\xD9\xA3-x"}, // Arabic-Indic 3, a star
        {"\xFF"
         "a\xFE"
         "b",
         "a-b"}, // ill-formed bytes
        {"!!! \xC2\xB7 ???", ""},
        {"", ""},
    };
    for (const auto& [title, key] : cases)
        EXPECT_EQ(cardKey(title), key) << title;
}

TEST(CardPipeline, SortOrders)
{
    // The tree holds no settings file, so the cases that fall back to the window's sort get its
    // defaults.
    TestTree tree;
    const auto a10 = node("a10", false, 5, 300), a2 = node("a2", false, 9, std::nullopt, "TXT file"),
               dir = node("zdir", true, 0, 200, "Folder"), b = node("B", false, 1, 100, "PNG file");
    // This starting order differs from the expected result of every case except "keep", so a sort
    // that did nothing would be noticed.
    const Nodes nodes = {a10, a2, dir, b};
    CardConfig config;
    // The card's own sorts mix folders with files: by name "zdir" comes last, while the window's
    // order puts it first. "a2" comes before "a10" because 2 is less than 10; compared character
    // by character it would be the other way round.
    const std::pair<std::pair<std::string, bool>, std::vector<std::string>> cases[] = {
        {{"date", true}, {"a2", "B", "zdir", "a10"}},  // no date counts as the most distant past
        {{"date", false}, {"a10", "zdir", "B", "a2"}}, // ... and so comes last when descending
        {{"name", true}, {"a2", "a10", "B", "zdir"}},  // digits by value, case ignored
        {{"size", false}, {"a2", "a10", "B", "zdir"}},
        {{"kind", true}, {"a10", "zdir", "B", "a2"}}, // Document, Folder, PNG file, TXT file
        {{"keep", false}, {"a10", "a2", "zdir", "B"}},
        // Any other sort: the window's order (folders first, by name ascending); the
        // card's direction is not used.
        {{"", false}, {"zdir", "a2", "a10", "B"}},
        {{"bogus", true}, {"zdir", "a2", "a10", "B"}},
    };
    for (const auto& [sort, names] : cases) {
        config.sort = sort.first;
        config.ascending = sort.second;
        EXPECT_EQ(namesOf(cardSort(nodes, config)), names) << sort.first << sort.second;
    }
}

TEST(CardPipeline, GroupKeyMatchesTheSort)
{
    TestTree tree;
    tree.write(".tolvane/settings.toml", "sort_by = \"date\"\n");
    // "auto" takes the group from the sort in effect: date and kind have a grouper of the same
    // name, while name, size and "keep" give "none". An empty sort is first replaced by the
    // window's. A group named outright is passed on whatever the sort is, even an unknown one.
    const std::pair<std::pair<std::string, std::string>, std::string> cases[] = {
        {{"auto", "date"}, "date"}, {{"auto", "kind"}, "kind"},
        {{"auto", "name"}, "none"}, {{"auto", "size"}, "none"},
        {{"auto", "keep"}, "none"}, {{"auto", ""}, "date"}, // the window sorts by date
        {{"kind", "date"}, "kind"}, {{"whatever", ""}, "whatever"},
    };
    for (const auto& [config, key] : cases) {
        CardConfig c;
        c.group = config.first;
        c.sort = config.second;
        EXPECT_EQ(cardGroupKey(c), key) << config.first << "/" << config.second;
    }
}

TEST(CardPipeline, LayoutLookupFallsBackWithinTheFamily)
{
    EXPECT_EQ(cardLayout("grid", "files").key(), "grid");
    EXPECT_EQ(cardLayout("breakdown", "files").key(), "rows"); // another family's layout
    EXPECT_EQ(cardLayout("", "files").key(), "rows");
    EXPECT_EQ(cardLayout("nope", "drives").key(), "icons");
    // A family without layouts has no first one to fall back to, so the shared base layout is
    // returned, and it makes no sections even when given a group.
    EXPECT_EQ(&cardLayout("rows", "elsewhere"), &cardLayoutBase());
    EXPECT_TRUE(cardLayoutBase().sections(filesCard({}), {}, {CardGroup{}}).empty());
}

TEST(CardPipeline, LayoutSectionFlags)
{
    TestTree tree;
    CardConfig config;
    // These four values differ from what an untouched section holds, except for the thumbs, so the
    // table can show which of them a layout takes over.
    config.thumbs = true;
    config.iconSize = 96;
    config.legendRows = 12;
    config.tileWidth = 300;
    const Nodes two = {node("a", false, 1, 1), node("b", false, 1, 1)};
    // The second group has no title, like the one the "none" grouper makes.
    const std::vector<CardGroup> groups = {{"Today", 0.6, two}, {"", std::nullopt, {two[0]}}};
    const CardCtx ctx = filesCard({});

    // What the first section should look like under one layout.
    struct Flags {
        bool strip, list, breakdown, thumbs;
        double iconSize;
        std::int64_t legendRows;
        double tileWidth;
    };
    // 48, 8 and 220 are the defaults of a section and mean that the layout ignored the config: the
    // list keeps 48 although the config says 96, and only the breakdown takes over 12 rows and a
    // width of 300. The two drives layouts leave thumbs off although the config turns them on.
    const std::pair<std::pair<const char*, const char*>, Flags> cases[] = {
        {{"rows", "files"}, {true, false, false, true, 96, 8, 220}},
        {{"grid", "files"}, {false, false, false, true, 96, 8, 220}},
        {{"list", "files"}, {false, true, false, true, 48, 8, 220}},
        {{"icons", "drives"}, {false, false, false, false, 96, 8, 220}},
        {{"breakdown", "drives"}, {false, false, true, false, 48, 12, 300}},
    };
    for (const auto& [layout, flags] : cases) {
        const auto sections = cardLayout(layout.first, layout.second).sections(ctx, config, groups);
        ASSERT_EQ(sections.size(), 2u);
        const IconSec& sec = sections[0];
        EXPECT_EQ(sec.strip, flags.strip) << layout.first;
        EXPECT_EQ(sec.list, flags.list) << layout.first;
        EXPECT_EQ(sec.breakdown, flags.breakdown) << layout.first;
        EXPECT_EQ(sec.thumbs, flags.thumbs) << layout.first;
        EXPECT_EQ(sec.iconSize, flags.iconSize) << layout.first;
        EXPECT_EQ(sec.legendRows, flags.legendRows) << layout.first;
        EXPECT_EQ(sec.tileWidth, flags.tileWidth) << layout.first;
        // The number after the title is the size of the group.
        EXPECT_EQ(sec.title, "Today \xC2\xB7 2");
        EXPECT_EQ(sec.card, 2);
        EXPECT_EQ(sec.cardKey, "downloads");
        // Layouts leave these fields empty; cardSections later fills in the group, the family and
        // whether the card can collapse.
        EXPECT_TRUE(sec.group.empty() && sec.family.empty() && !sec.pinned && !sec.collapsible);
        // Only rows can be expanded, so only they carry a show-all key. The std::string makes this
        // a comparison of text; two char pointers would be compared by address.
        EXPECT_EQ(sec.showAll.has_value(), layout.first == std::string("rows"));
        // An untitled group has no title, no show-all key and is never a strip.
        EXPECT_TRUE(sections[1].title.empty() && !sections[1].showAll && !sections[1].strip);
        EXPECT_EQ(sections[1].nodes, Nodes{two[0]});
    }
}

TEST(CardPipeline, ExpandedRowsGroupIsAGridForThatCardOnly)
{
    const std::vector<CardGroup> groups = {{"Today", 0.6, {node("a", false, 1, 1)}},
                                           {"Earlier", 0.2, {node("b", false, 1, 1)}}};
    const CardLayout& rows = cardLayout("rows", "files");
    // An entry is the card's key, a slash and the group's title without its count. Being in the
    // set means that the group is expanded.
    cardShowAll().insert("downloads/Today");
    const auto mine = rows.sections(filesCard({}, "downloads"), {}, groups);
    const auto other = rows.sections(filesCard({}, "downloads-usb"), {}, groups);
    EXPECT_EQ(mine[0].showAll, "downloads/Today");
    EXPECT_FALSE(mine[0].strip);
    EXPECT_TRUE(mine[1].strip);
    // The same group title on another card makes a different entry, which is not in the set, so
    // that group stays a strip.
    EXPECT_EQ(other[0].showAll, "downloads-usb/Today");
    EXPECT_TRUE(other[0].strip);
}

TEST(CardPipeline, SectionsOfCollapsedHiddenAndEmptyCards)
{
    TestTree tree;
    const std::int64_t now = std::time(nullptr);
    // For the date grouper "new" belongs to "Today" and "old", having no date, to "Earlier": one
    // item in each group the files below hide.
    const Nodes nodes = {node("old", false, 1, std::nullopt), node("new", false, 1, now)};

    // Without a file a Downloads card is collapsed: one strip of every item.
    auto sections = cardSections(filesCard(nodes));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_TRUE(sections[0].strip && sections[0].collapsible && sections[0].collapsed && sections[0].thumbs);
    // The section's group is the card's title; its own title stays empty because a collapsed card
    // is not split into groups.
    EXPECT_EQ(sections[0].group, "Downloads");
    EXPECT_EQ(sections[0].family, "files");
    EXPECT_EQ(sections[0].nodes.size(), 2u);
    EXPECT_TRUE(sections[0].title.empty() && !sections[0].showAll);

    // Collapsed, items of hidden groups still show.
    writeCard(tree, "downloads", "group = date\nhidden = Today|Earlier\n");
    EXPECT_EQ(cardSections(filesCard(nodes))[0].nodes.size(), 2u);

    // Expanded and grouped by date: hidden groups drop out.
    writeCard(tree, "downloads",
              "collapsed = false\ngroup = date\nsort = name\nascending = true\nhidden = Today\n");
    sections = cardSections(filesCard(nodes));
    ASSERT_EQ(sections.size(), 1u);
    // Hiding "Today" removes "new" together with its group, and the count covers what is left in
    // this one.
    EXPECT_EQ(sections[0].title, "Earlier \xC2\xB7 1");
    EXPECT_EQ(sections[0].group, "Downloads");
    EXPECT_TRUE(sections[0].collapsible && !sections[0].collapsed);

    // Every group hidden, or no items under a date grouper: one empty section under the title.
    for (const Nodes& items : {nodes, Nodes{}}) {
        // With items, hiding both groups leaves nothing to lay out; without items the date grouper
        // makes no group to begin with. Both ways would end with no section, and the card's title
        // would vanish along with its menu.
        writeCard(tree, "downloads", "collapsed = false\ngroup = date\nhidden = Today|Earlier\n");
        sections = cardSections(filesCard(items));
        ASSERT_EQ(sections.size(), 1u);
        const IconSec& empty = sections[0];
        EXPECT_TRUE(empty.nodes.empty() && !empty.strip && !empty.thumbs && empty.iconSize == 48);
        EXPECT_EQ(empty.group, "Downloads");
        // The key and the card number are still filled in, so the empty section can be traced to
        // its card and settings.
        EXPECT_EQ(empty.cardKey, "downloads");
        EXPECT_EQ(empty.card, 2);
    }

    // The drives card is never collapsed, whatever its file says.
    writeCard(tree, "drives", "collapsed = true\n");
    sections = cardSections(CardCtx{"drives", "Drives", nodes, 1, "drives", false});
    // Drives are not grouped by default, so their items stay together in one section.
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_FALSE(sections[0].strip || sections[0].collapsed || sections[0].collapsible);
    // The items keep their incoming order; the window's sort by name would have put "new" before
    // "old".
    EXPECT_EQ(namesOf(sections[0].nodes), (std::vector<std::string>{"old", "new"})); // "keep"
    EXPECT_EQ(sections[0].family, "drives");
}
