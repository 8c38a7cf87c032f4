/*
 * Checks how a card's items are split into groups by date, by kind or not at all, and how a layout
 * turns such groups into titled sections. Groupers and layouts are found by key in registries
 * whose order is itself checked. Items are nodes built in memory, with no files behind them. Date
 * buckets depend on local calendar days, so the bucket test sets a time zone before it computes a
 * single time.
 */
#include "tolvane/views/cards/card-grouper.h"
#include "tolvane/views/cards/card-layout.h"
#include "tolvane/views/cards/card-pipeline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

namespace {

/// Seconds since 1970 of a local time in the zone set by the test.
std::int64_t local(int year, int month, int day, int hour, int minute)
{
    // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value makes mktime work out whether daylight saving time applies; a fixed 0 would
    // move summer times by an hour and some of them across midnight.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

DirNodePtr file(const std::string& name, std::optional<std::int64_t> date = std::nullopt)
{
    return DirNode::make(name, "/x/" + name, false, 1, date);
}

std::vector<std::string> keysOf(const auto& members)
{
    std::vector<std::string> keys;
    for (const auto* member : members)
        keys.emplace_back(member->key());
    return keys;
}

} // namespace

TEST(CardGrouper, RegistriesHoldTheirMembersByOrder)
{
    EXPECT_EQ(keysOf(cardGroupers()), (std::vector<std::string>{"none", "date", "kind"}));
    // Layouts of equal order serve different families; within a family the order is fixed.
    std::map<std::string, std::vector<std::string>> byFamily;
    for (const CardLayout* layout : cardLayouts())
        byFamily[std::string(layout->family())].emplace_back(layout->key());
    EXPECT_EQ(byFamily, (std::map<std::string, std::vector<std::string>>{
                            {"files", {"rows", "grid", "list"}}, {"drives", {"icons", "breakdown"}}}));
    // An unknown key yields the base grouper, whose own key is empty, so callers get a usable
    // reference without testing for null.
    EXPECT_EQ(cardGrouperFor("nope").key(), "");
    EXPECT_EQ(&cardGrouperFor("nope"), &cardGrouperBase());
}

TEST(CardGrouper, DateBucketsFollowTheCalendar)
{
    // A zone with daylight saving time: 29 March 2026 has 23 hours there.
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // Ten minutes past midnight, on the day after the short one, is where elapsed hours and
    // calendar days disagree most.
    const std::int64_t now = local(2026, 3, 30, 0, 10);
    // The bucket follows the number of calendar days back: today or tomorrow is 0, one day 1, two
    // to seven days 2, eight to thirty days 3, and more 4. Dividing seconds by 86400 would fail
    // here: 28 March 00:20 is 46 hours and 50 minutes back, which gives 1 whole day instead of 2.
    // A missing date and one that cannot be turned into a calendar day count as the oldest.
    const std::pair<std::optional<std::int64_t>, int> cases[] = {
        {local(2026, 3, 30, 0, 0), 0},
        {local(2026, 3, 31, 12, 0), 0},  // tomorrow
        {local(2026, 3, 29, 23, 50), 1}, // 20 minutes ago, but yesterday
        {local(2026, 3, 28, 0, 20), 2},  // two calendar days, 47 hours of clock time
        {local(2026, 3, 23, 0, 0), 2},   // 7 days
        {local(2026, 3, 22, 23, 59), 3}, // 8 days
        {local(2026, 2, 28, 12, 0), 3},  // 30 days
        {local(2026, 2, 27, 12, 0), 4},  // 31 days
        {std::nullopt, 4},
        {std::int64_t{1} << 62, 4}, // beyond any calendar
    };
    // A missing date is printed as -1 when a case fails.
    for (const auto& [date, bucket] : cases)
        EXPECT_EQ(grouperDateBucket(date, now), bucket) << (date ? *date : -1);
}

TEST(CardGrouper, GroupsKeepOrderAndSkipEmptyBuckets)
{
    // The grouper is given no time and reads the clock itself, so the items are dated relative to
    // the real present.
    const std::int64_t now = std::time(nullptr);
    // Three days back stays within the bucket of two to seven days even if a clock change shifts
    // it by an hour.
    const auto a = file("a", now), b = file("b"), c = file("c", now - 3 * 86400), d = file("d", now);
    const std::vector<CardGroup> groups = cardGrouperFor("date").group({a, b, c, d});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].title, "Today");
    // "a" and "d" share a group although two other items stand between them, and they keep their
    // order.
    EXPECT_EQ(groups[0].nodes, (std::vector<DirNodePtr>{a, d}));
    EXPECT_DOUBLE_EQ(*groups[0].hue, 0.6);
    // "Yesterday" has no items and leaves no gap: the third bucket is the second group.
    EXPECT_EQ(groups[1].title, "Previous 7 Days");
    EXPECT_DOUBLE_EQ(*groups[1].hue, 0.4);
    EXPECT_EQ(groups[2].title, "Earlier");
    EXPECT_DOUBLE_EQ(*groups[2].hue, 0.2);
    // The titles list every bucket, also the empty ones, so a menu can offer groups that have no
    // items at the moment.
    EXPECT_EQ(
        cardGrouperFor("date").titles(),
        (std::vector<std::string>{"Today", "Yesterday", "Previous 7 Days", "Previous 30 Days", "Earlier"}));

    // No items: the date grouper gives no group; "none" one untitled empty group.
    EXPECT_TRUE(cardGrouperFor("date").group({}).empty());
    const auto none = cardGrouperFor("none").group({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].title.empty() && none[0].nodes.empty() && !none[0].hue);
    EXPECT_TRUE(cardGrouperFor("none").titles().empty());
}

TEST(CardGrouper, KindGroupsByTheTypeOfTheExtension)
{
    std::vector<DirNodePtr> nodes;
    for (int i = 0; i < 10; ++i)
        nodes.push_back(DirNode::make("dir" + std::to_string(i), "/x/d", true, 0));
    nodes.push_back(DirNode::make("shots.png", "/x/shots.png", true, 0)); // a folder, whatever its name
    // An image placed among the folders shows that equal kinds need not be neighbours, and its
    // capital letters that the extension is matched without regard to case.
    nodes.insert(nodes.begin() + 3, file("a.PNG"));
    nodes.push_back(file("b.jpeg"));
    nodes.push_back(file("notes.txt"));
    nodes.push_back(file("README"));   // no extension: no type
    nodes.push_back(file("x.tar.gz")); // by its last extension
    nodes.push_back(file("data.zzqq"));

    const std::vector<CardGroup> groups = cardGrouperFor("kind").group(nodes);
    std::vector<std::pair<std::string, std::size_t>> shape;
    for (const CardGroup& group : groups)
        shape.emplace_back(group.title, group.nodes.size());
    // The 17 items fall into five of the eight kinds; the others are left out. "README" and
    // "data.zzqq" have no recognised type and meet in "Other", which comes last and has no hue.
    EXPECT_EQ(shape, (std::vector<std::pair<std::string, std::size_t>>{
                         {"Folders", 11}, {"Images", 2}, {"Documents", 1}, {"Archives", 1}, {"Other", 2}}));
    EXPECT_DOUBLE_EQ(*groups[0].hue, 0.58);
    EXPECT_DOUBLE_EQ(*groups[1].hue, 0.33);
    EXPECT_FALSE(groups[4].hue);
    EXPECT_EQ(groups[1].nodes[0]->name, "a.PNG"); // incoming order kept
    EXPECT_TRUE(cardGrouperFor("kind").group({}).empty());

    // The context carries no nodes of its own, so the count in "Folders · 11" can come only from
    // the groups handed to the layout.
    const CardCtx ctx{"downloads", "Downloads", {}, 0, "files", true};
    const auto sections = cardLayout("rows", "files").sections(ctx, CardConfig{}, groups);
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_EQ(sections[0].title, "Folders \xC2\xB7 11");
    EXPECT_EQ(cardGrouperFor("kind").titles(),
              (std::vector<std::string>{"Drives", "Folders", "Apps", "Images", "Media", "Documents",
                                        "Archives", "Other"}));
}
